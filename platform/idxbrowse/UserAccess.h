#pragma once
// The user access information of the signed-in user: the folder of the index
// that the user may see, from the store setting "user_access:<user>" of the
// process's SDK session (empty unless set). A fault of
// "KSSIDINFO::GetUserAccesInfo" makes it fail with the fault's code and text.

#include <string>

#include "kslib/YeError.h"

class KSSIDINFO {
public:
    // The entity id names the client the browse is for (journalled).
    static CYeError GetUserAccesInfo(std::string& info, int entityId);
};
