#pragma once
// Records that open and close sessions with the management SDK and carry
// date-times into many requests.

#include <cstdint>
#include <string>

struct _YInitializeParameters {
    char hubserveHost[256] = {};   // -hs; empty lets the SDK choose
    char secondHost[256] = {};
    std::string tokenFile;         // -tf (sign-in: the SAML login file)
    bool flag1 = false;
    bool flag2 = false;
    bool flag3 = true;
    std::string token;             // -tk (sign-in: the SAML login token)
    int64_t reserved = 0;
    std::string hubserveClientName = "";  // set only by the sign-in command
};

struct _YSDKTokenFileContents {
    char hubserveHost[256] = {};
    char userName[256] = {};
    char credential[128] = {};
    char hubserveClientName[1024] = {};  // also the token text handed to YSDKConstructTokenWrapper
};

struct _YTime {
    int kind = 0;
    std::string dateTime;  // as typed and checked by the command
    std::string secondText;
    int value1 = 0;
    int value2 = 0;
};

struct _YLoginParameters {
    char userName[256] = {};
    char password[128] = {};
    bool flag3 = false;
    int value4 = 0;
    std::string text5;
    std::string text6;
    int loginKind = 0;           // 1 single sign-on, 2 domain user (name with a backslash), else 0
    std::string tokenFile;       // -f
    std::string text9;
    bool tokenFileGiven = false; // -f given
    bool getToken = false;       // -gt
    bool getSamlToken = false;   // -getSamlToken
    int validForMinutes = 0;     // -ValidForMins
    bool samlLogin = false;      // -samlLoginFile or -samlLoginToken
    std::string credential;      // of a -ysdktoken token
    int featureType = 0;         // -featureType; 1 with -KsAccountsReq
};

struct _YLoginResp {
    int userId = 0;
    std::string guid;
    std::string token;
};

struct _YLogoutParameters {
    bool all = false;
    std::string tokenFile;
    std::string token;
    bool tokenFileGiven = false;
    bool tokenGiven = false;
};
