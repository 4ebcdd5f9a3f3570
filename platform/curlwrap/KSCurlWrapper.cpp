#include "curlwrap/KSCurlWrapper.h"

#include <curl/curl.h>
#include <string.h>  // explicit_bzero

#include <algorithm>
#include <cstdarg>
#include <cstdint>

#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"

namespace {

constexpr long kDefaultConnectSeconds = 30;
constexpr long kDefaultTotalSeconds = 300;
constexpr long kFirstFailingStatus = 400;

CURL* easy(void* handle) { return static_cast<CURL*>(handle); }

// libcurl is set up once per process, before the first handle.
bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

long secondsSetting(const char* key, long fallback) {
    uint64_t value = 0;
    if (KSPlatformInfo::getNumber("Curl", key, &value) != 0 || value < 1 || value > 86400) return fallback;
    return static_cast<long>(value);
}

void logFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logFailure(const char* format, ...) {
    YEvDebug log;
    va_list args;
    va_start(args, format);
    log.vdebugLvl(1, format, args);
    va_end(args);
}

// The header lines as libcurl takes them; the lines may carry the session's
// token, so they are overwritten before they are released.
struct HeaderList {
    curl_slist* lines = nullptr;
    ~HeaderList() {
        for (curl_slist* line = lines; line; line = line->next)
            if (line->data) explicit_bzero(line->data, strlen(line->data));
        curl_slist_free_all(lines);
    }
    bool append(const std::string& line) {
        curl_slist* longer = curl_slist_append(lines, line.c_str());
        if (!longer) return false;
        lines = longer;
        return true;
    }
};

// Splits the header text into its lines; false for a line without a colon.
bool readHeaderLines(const std::string& header, HeaderList& list) {
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        std::string line = header.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            const bool named = line.find(':') != std::string::npos && line.front() != ':';
            const bool appended = named && list.append(line);
            explicit_bzero(line.data(), line.size());
            if (!appended) return false;
        }
        start = end + 1;
    }
    // Large bodies go at once, without waiting for the server's consent.
    return list.append("Expect:");
}

size_t collect(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The body of a PUT, handed to libcurl as it asks for it.
struct Upload {
    const std::string* body;
    size_t sent = 0;
};

size_t supply(char* buffer, size_t size, size_t count, void* source) {
    Upload& upload = *static_cast<Upload*>(source);
    size_t left = upload.body->size() - upload.sent;
    size_t chunk = std::min(left, size * count);
    upload.body->copy(buffer, chunk, upload.sent);
    upload.sent += chunk;
    return chunk;
}

}  // namespace

KSCurlWrapper::KSCurlWrapper() = default;

KSCurlWrapper::~KSCurlWrapper() {
    if (handle_) curl_easy_cleanup(easy(handle_));
}

bool KSCurlWrapper::KSCurlInit(bool) {
    if (!handle_ && curlReady()) handle_ = curl_easy_init();
    return handle_ != nullptr;
}

bool KSCurlWrapper::KSSimpleHttpGetReqWithHeader(const std::string& url, const std::string& header,
                                                 std::string& response) {
    return perform(Method::Get, url, header, nullptr, response);
}

bool KSCurlWrapper::KSSimpleHttpPostReqWithHeader(const std::string& url, const std::string& header,
                                                  const std::string& request, std::string& response) {
    return perform(Method::Post, url, header, &request, response);
}

bool KSCurlWrapper::KSSimpleHttpPutReqWithHeader(const std::string& url, const std::string& header,
                                                 const std::string& requestFile, std::string& response) {
    response.clear();
    status_ = 0;
    std::string body;
    if (int code = getData(requestFile, body)) {
        logFailure("HTTP request not sent: the request file cannot be read (error %d)", code);
        return false;
    }
    return perform(Method::Put, url, header, &body, response);
}

bool KSCurlWrapper::KSSimpleHttpDeleteReqWithHeader(const std::string& url, const std::string& header,
                                                    std::string& response) {
    return perform(Method::Delete, url, header, nullptr, response);
}

bool KSCurlWrapper::perform(Method method, const std::string& url, const std::string& header, const std::string* body,
                            std::string& response) {
    response.clear();
    status_ = 0;
    if (!KSCurlInit(false)) {
        logFailure("HTTP request not sent: the transfer cannot be prepared");
        return false;
    }
    HeaderList headers;
    if (!readHeaderLines(header, headers)) {
        logFailure("HTTP request not sent: a header line is not of the form \"Name: value\"");
        return false;
    }
    CURL* curl = easy(handle_);
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, secondsSetting("nConnectTimeout", kDefaultConnectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, secondsSetting("nTimeout", kDefaultTotalSeconds));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.lines);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    Upload upload{body};
    switch (method) {
    case Method::Get: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case Method::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        break;
    case Method::Put:
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, supply);
        curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size()));
        break;
    case Method::Delete: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
    // The handle keeps no pointer into this call's header list or buffers.
    curl_easy_reset(curl);
    if (result != CURLE_OK) {
        logFailure("HTTP request failed: %s", curl_easy_strerror(result));
        return false;
    }
    if (status_ < 100 || status_ >= kFirstFailingStatus) {
        logFailure("HTTP request failed with the status %ld", status_);
        return false;
    }
    return true;
}
