// The social network's user record (JSON text from the network or the page): the record is always an
// object, its properties read as texts or nothing, its picture address is made from its id, and a score
// set for a level reads back.
#include <cmath>
#include <nlohmann/json.hpp>

#include "fuzz/FuzzInput.h"
#include "tavril/extensions/structure/VelmoraFaceBookUser.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    VelmoraFaceBookUser user(fuzz::text(data, size));
    check(user.json() && user.json()->is_object());
    if (user.valid())
        check(user.id().has_value() && !user.id()->empty());
    (void)user.name();
    (void)user.email();
    (void)user.link();
    const std::string picture = user.getPicture(50, 50);
    check(picture.find("/picture?height=50&width=50") != std::string::npos);
    check(user.getScore("pack", "level") == 0);
    user.setScore("pack", "level", 1234);
    check(user.getScore("pack", "level") == 1234);
    // The same record handed over as a parsed value reads alike.
    auto again = VelmoraFaceBookUser::from(*user.json());
    check(again && again->valid() == user.valid() && again->id() == user.id());
    return 0;
}
