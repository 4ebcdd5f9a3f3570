#include "services/LocalSignIn.h"

bool IsLocalSignIn(const std::string& userName) {
    const std::string user = userName.starts_with('-') ? userName.substr(1) : userName;
    return user == "localadmin" || user == "localuser";
}
