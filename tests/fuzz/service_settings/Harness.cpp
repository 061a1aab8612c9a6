// The online services' settings file: whatever the text, every setting is its default or a value that
// passed its test (an https address without a trailing "/", limits in range, ids of their exact form).
#include <algorithm>
#include <cctype>

#include "fuzz/FuzzInput.h"
#include "tavril/extensions/VelmoraServiceSettings.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool allOf(const std::string& s, std::size_t n, int (*test)(int)) {
    return s.size() == n && std::all_of(s.begin(), s.end(),
                                        [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

int lowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const auto s = VelmoraServiceSettings::parse(fuzz::text(data, size), "fuzz");
    check(s.apiDomain.empty() ||
          ((s.apiDomain.rfind("https://", 0) == 0 || s.apiDomain.rfind("http://127.0.0.1", 0) == 0 ||
            s.apiDomain.rfind("http://localhost", 0) == 0) &&
           s.apiDomain.back() != '/'));
    check(s.apiConnectTimeoutMs > 0 && s.apiTimeoutMs > 0 && s.apiMaxReplyBytes > 0);
    check(s.pushAppHashId.empty() || allOf(s.pushAppHashId, 32, lowerHex));
    check(s.pushSenderAndroid.empty() || allOf(s.pushSenderAndroid, 12, isdigit));
    check(s.pushSenderIos.empty() || allOf(s.pushSenderIos, 12, isdigit));
    check(s.rateStoreUrl.empty() || s.rateStoreUrl.rfind("https://", 0) == 0 ||
          s.rateStoreUrl.rfind("http://", 0) == 0);
    return 0;
}
