#include "curlwrap/KSCurlWrapper.h"

// Only the types and constants of libcurl's header are used: its functions
// are reached through the loaded library (kscurl::Api).
#include <curl/curl.h>
#include <dlfcn.h>
#include <string.h>  // explicit_bzero

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>

#include "kslib/Files.h"
#include "kslib/Platform.h"
#include "kslib/YEvDebug.h"

namespace kscurl {

// The libcurl functions the wrapper calls, from one loaded library.
struct Api {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easyPerform)(CURL* curl);
    CURLcode (*easyGetinfo)(CURL* curl, CURLINFO info, ...);
    void (*easyReset)(CURL* curl);
    void (*easyCleanup)(CURL* curl);
    const char* (*easyStrerror)(CURLcode code);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
};

}  // namespace kscurl

namespace {

using kscurl::Api;

constexpr long kDefaultConnectSeconds = 30;
constexpr long kDefaultTotalSeconds = 300;
constexpr long kFirstFailingStatus = 400;

CURL* easy(void* handle) { return static_cast<CURL*>(handle); }

// The library requests load libcurl from, and what loading it gave. Libraries
// once loaded stay loaded, so that a handle never outlives its functions.
struct Library {
    std::mutex mutex;
    std::string name = KSCurlWrapper::kLibraryName;
    bool tried = false;
    const Api* api = nullptr;
    std::string problem;
    std::list<Api> loaded;
};

Library& library() {
    static Library* const state = new Library;  // never destroyed: handles may be released at exit
    return *state;
}

template <typename Function>
bool bind(void* handle, const char* symbol, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(handle, symbol));
    if (!function) problem = std::string("the library has no ") + symbol;
    return function != nullptr;
}

// Loads the named libcurl and sets it up; null and the reason when it cannot.
const Api* load(const std::string& name, std::list<Api>& loaded, std::string& problem) {
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        problem = reason ? reason : name + " cannot be loaded";
        return nullptr;
    }
    Api api{};
    problem.clear();
    const bool bound = bind(handle, "curl_global_init", api.globalInit, problem) &&
                       bind(handle, "curl_easy_init", api.easyInit, problem) &&
                       bind(handle, "curl_easy_setopt", api.easySetopt, problem) &&
                       bind(handle, "curl_easy_perform", api.easyPerform, problem) &&
                       bind(handle, "curl_easy_getinfo", api.easyGetinfo, problem) &&
                       bind(handle, "curl_easy_reset", api.easyReset, problem) &&
                       bind(handle, "curl_easy_cleanup", api.easyCleanup, problem) &&
                       bind(handle, "curl_easy_strerror", api.easyStrerror, problem) &&
                       bind(handle, "curl_slist_append", api.slistAppend, problem) &&
                       bind(handle, "curl_slist_free_all", api.slistFreeAll, problem);
    if (!bound) {
        problem = name + ": " + problem;
        dlclose(handle);
        return nullptr;
    }
    for (const Api& known : loaded)
        if (known.easyInit == api.easyInit) return &known;  // the same library, set up before
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        problem = name + ": libcurl cannot be set up";
        return nullptr;
    }
    loaded.push_back(api);
    return &loaded.back();
}

// The loaded libcurl, loading it on the first call after the library was named.
const Api* loadedApi(std::string* problem) {
    Library& state = library();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.tried) {
        state.api = load(state.name, state.loaded, state.problem);
        state.tried = true;
    }
    if (problem) *problem = state.api ? "" : state.problem;
    return state.api;
}

long secondsSetting(const char* key, long fallback) {
    uint64_t value = 0;
    if (KSPlatformInfo::getNumber("Curl", key, &value) != 0 || value < 1 || value > 86400) return fallback;
    return static_cast<long>(value);
}

// The kind of a transport failure, before libcurl's own words for it; null
// for a failure that those words say well enough alone.
const char* failureKind(CURLcode result) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Could not resolve the host";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Could not resolve the proxy";
    case CURLE_COULDNT_CONNECT: return "Could not connect";
    case CURLE_OPERATION_TIMEDOUT: return "No answer in time";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return "The TLS connection failed";
    default: return nullptr;
    }
}

// libcurl's words for a failed transfer: the detail it wrote for this
// transfer, else its text for the code.
std::string transferWords(const Api& api, CURLcode result, const char* detail) {
    std::string words = detail && *detail ? detail : api.easyStrerror(result);
    while (!words.empty() && (words.back() == '\n' || words.back() == '.' || words.back() == ' ')) words.pop_back();
    return words;
}

std::string transferFailure(const Api& api, CURLcode result, const char* detail) {
    const std::string words = transferWords(api, result, detail);
    const char* kind = failureKind(result);
    return kind ? std::string(kind) + " (" + words + ")" : words;
}

// The header lines as libcurl takes them; the lines may carry the session's
// token, so they are overwritten before they are released.
struct HeaderList {
    const Api& api;
    curl_slist* lines = nullptr;

    explicit HeaderList(const Api& a) : api(a) {}
    ~HeaderList() {
        for (curl_slist* line = lines; line; line = line->next)
            if (line->data) explicit_bzero(line->data, strlen(line->data));
        api.slistFreeAll(lines);
    }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;

    bool append(std::string_view text) {
        std::string line(text);
        curl_slist* longer = api.slistAppend(lines, line.c_str());
        explicit_bzero(line.data(), line.size());
        if (!longer) return false;
        lines = longer;
        return true;
    }
};

// A line goes on the wire only as one header: a name before its colon, and
// no character inside it that would end it early or start another.
bool isHeaderLine(std::string_view line) {
    return line.find(':') != std::string_view::npos && line.front() != ':' &&
           line.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos;
}

// Splits the header text into its lines; false for a line that is no header.
bool readHeaderLines(const std::string& header, HeaderList& list) {
    for (std::string_view line : KSCurlWrapper::KSHeaderLines(header))
        if (!isHeaderLine(line) || !list.append(line)) return false;
    // Large bodies go at once, without waiting for the server's consent.
    return list.append("Expect:");
}

// Where an answer's body goes: the sink, or the response text.
struct Receiver {
    const Api& api;
    CURL* curl;
    const KSCurlWrapper::BodySink& sink;
    std::string& response;
};

size_t receive(char* data, size_t size, size_t count, void* target) {
    Receiver& receiver = *static_cast<Receiver*>(target);
    const size_t length = size * count;
    if (!receiver.sink) {
        receiver.response.append(data, length);
        return length;
    }
    long status = 0;
    receiver.api.easyGetinfo(receiver.curl, CURLINFO_RESPONSE_CODE, &status);
    // Any other count than the one given stops the transfer.
    return receiver.sink(status, std::string_view(data, length)) ? length : 0;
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
    if (handle_) api_->easyCleanup(easy(handle_));
}

void KSCurlWrapper::fail(std::string failure) {
    failure_ = std::move(failure);
    YEvDebug log;
    log.debugLvl(1, "HTTP request failed: %s", failure_.c_str());
}

bool KSCurlWrapper::KSCurlInit(bool) {
    if (handle_) return true;
    api_ = loadedApi(nullptr);
    if (api_) handle_ = api_->easyInit();
    return handle_ != nullptr;
}

std::string KSCurlWrapper::KSCurlLibraryProblem() {
    std::string problem;
    loadedApi(&problem);
    return problem;
}

void KSCurlWrapper::KSCurlUseLibrary(const std::string& name) {
    Library& state = library();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.name = name;
    state.tried = false;
}

std::vector<std::string_view> KSCurlWrapper::KSHeaderLines(std::string_view header) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < header.size();) {
        size_t end = std::min(header.find('\n', start), header.size());
        std::string_view line = header.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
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
    redirect_.clear();
    std::string body;
    if (int code = getData(requestFile, body)) {
        fail("Nothing was sent: the request file cannot be read (" + kslib::fileErrorText(code) + ")");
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
    redirect_.clear();
    failure_.clear();
    if (!KSCurlInit(false)) {
        std::string problem = KSCurlLibraryProblem();
        fail("Nothing was sent: the transfer cannot be prepared" + (problem.empty() ? "" : " (" + problem + ")"));
        return false;
    }
    const Api& api = *api_;
    HeaderList headers(api);
    if (!readHeaderLines(header, headers)) {
        fail("Nothing was sent: a header line is not of the form \"Name: value\" on one line");
        return false;
    }
    std::string caFile;
    const bool ownAuthorities = KSPlatformInfo::getString("Curl", "sCAFile", &caFile) == 0 && !caFile.empty();
    CURL* curl = easy(handle_);
    api.easyReset(curl);
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (ownAuthorities) api.easySetopt(curl, CURLOPT_CAINFO, caFile.c_str());
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, secondsSetting("nConnectTimeout", kDefaultConnectSeconds));
    api.easySetopt(curl, CURLOPT_TIMEOUT, secondsSetting("nTimeout", kDefaultTotalSeconds));
    api.easySetopt(curl, CURLOPT_HTTPHEADER, headers.lines);
    char detail[CURL_ERROR_SIZE] = {};
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, detail);
    Receiver receiver{api, curl, sink_, response};
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, receive);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &receiver);
    Upload upload{body};
    switch (method) {
    case Method::Get: api.easySetopt(curl, CURLOPT_HTTPGET, 1L); break;
    case Method::Post:
        api.easySetopt(curl, CURLOPT_POST, 1L);
        api.easySetopt(curl, CURLOPT_POSTFIELDS, body->data());
        api.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        break;
    case Method::Put:
        api.easySetopt(curl, CURLOPT_UPLOAD, 1L);
        api.easySetopt(curl, CURLOPT_READFUNCTION, supply);
        api.easySetopt(curl, CURLOPT_READDATA, &upload);
        api.easySetopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body->size()));
        break;
    case Method::Delete: api.easySetopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    const CURLcode result = api.easyPerform(curl);
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
    char* location = nullptr;
    if (api.easyGetinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect_ = location;
    // The handle keeps no pointer into this call's header list or buffers.
    api.easyReset(curl);
    if (result != CURLE_OK) {
        fail(transferFailure(api, result, detail));
        return false;
    }
    if (status_ < 100 || status_ >= kFirstFailingStatus) {
        fail("The web server answered the status " + std::to_string(status_));
        return false;
    }
    return true;
}
