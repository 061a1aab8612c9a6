/*
 * Starts byte, picture, atlas page and XML loads on one shared platform loader and traces their
 * outcomes. Most requests first pass through resolveLoadPath; the ATF load builds its address
 * itself. Picture and page loads both end in answerPicture, which contains a throwing callback,
 * and the XML load has its own catch, while byte and ATF loads let a throw travel on to the
 * loader. The load from a list of paths is a chain of single XML loads.
 */
#include "VelmoraGameFrameworkAddonsLoaders.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "VelmoraGameFrameworkAddonsPlatform.h"
#include "VelmoraGameFrameworkAddonsSupport.h"
#include "platform/base/Log.h"
#include "platform/display/Texture.h"
#include "tavril/VelmoraEnvironment.h"
#include "tavril/extensions/VelmoraTraceModule.h"

using namespace addons_support;

// Reads the queue and the package folder from the current environment, so both must be set before
// construction. The platform is held by reference and must outlive this object.
VelmoraGameFrameworkAddonsLoaders::VelmoraGameFrameworkAddonsLoaders(
    const VelmoraGameFrameworkAddonsPlatform& platform)
    : platform_(platform), loader_(*VelmoraEnvironment::current().queue) {
    loader_.setPackageDir(VelmoraEnvironment::current().packageDir);
}

// The tests look anywhere in the path, not just at its start. With isAir() true, "data/a.xml"
// becomes "app:/data/a.xml"; otherwise it stays as it is. A path must not already carry "app:/",
// since that prefix is not recognised and would be added again.
std::string VelmoraGameFrameworkAddonsLoaders::resolveLoadPath(const std::string& path) const {
    // Web addresses and drive paths are taken as they are; https is passed through by every loader.
    if (path.find("http://") != std::string::npos || path.find("https://") != std::string::npos ||
        path.find(":\\") != std::string::npos) {
        return path;
    }
    return platform_.isAir() ? "app:/" + path : path;
}

void VelmoraGameFrameworkAddonsLoaders::asyncLoadBytes(const std::string& path, BytesDone callback) {
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"asyncLoadBytes", path});
    const std::string address = resolveLoadPath(path);
    // The address is captured by value because the local is gone when the answer arrives.
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        if (!bytes)
            VelmoraTraceModule::instance().log({"Error, asyncLoadBytes. File is not existe", address});
        if (callback)
            callback(std::move(bytes));
    });
}

namespace {

// The lines of a picture load's outcome, then the callback with the result (null for a failure); a
// callback that throws is logged and called once more with null.
template <typename Result>
void answerPicture(const std::string& path, const std::string& address, bool read, Result result,
                   const std::function<void(Result)>& callback) {
    auto& trace = VelmoraTraceModule::instance();
    // Logged before the callback is checked, so a failed read leaves a trace even when nobody
    // waits for it.
    if (!read)
        trace.log({"Error, asyncLoadBytes. File is not existe", address});
    if (!callback)
        return;
    // A failed read is told apart from undecodable data only in the trace; the callback gets null
    // for both. These null answers stand outside the try below, so a throw from them goes to the
    // caller.
    if (!read) {
        trace.log({"Error asyncLoadImage. loaded bytes is null"});
        callback(nullptr);
        return;
    }
    if (!result) {
        trace.log({"Error asyncLoadImage. ", "the file is not a picture", path});
        callback(nullptr);
        return;
    }
    trace.log({path});
    try {
        // The result is moved into the call and cannot be offered again after a throw. A callback
        // must therefore cope with two calls: first the picture, then null.
        callback(std::move(result));
    } catch (...) {
        trace.log({"Error asyncLoadImage. ", exceptionText(std::current_exception()), path});
        try {
            callback(nullptr);
        } catch (...) {
            trace.log({"Error asyncLoadImage. ", exceptionText(std::current_exception()), path});
        }
    }
}

}  // namespace

void VelmoraGameFrameworkAddonsLoaders::asyncLoadImage(const std::string& path, ImageDone callback) {
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"asyncLoadImage", path});
    // asyncLoadBytes itself is not called: loadPicture does the reading, and only the trace lines
    // match those of a byte load.
    trace.log({"asyncLoadBytes", path});
    const std::string address = resolveLoadPath(path);
    // Read and decoded on the loader's workers; the answer comes back here in request order.
    loader_.loadPicture(address,
                        [path, address, callback = std::move(callback)](platform::Loader::Picture result) {
                            answerPicture(path, address, result.read, std::move(result.image), callback);
                        });
}

void VelmoraGameFrameworkAddonsLoaders::asyncLoadPage(const std::string& path, PageDone callback) {
    auto& trace = VelmoraTraceModule::instance();
    trace.log({"asyncLoadImage", path});
    trace.log({"asyncLoadBytes", path});
    const std::string address = resolveLoadPath(path);
    // Shared by the loader, which fills it, and the completion below, which takes the texture from
    // it.
    auto rows = std::make_shared<platform::display::Texture::PageRows>();
    loader_.loadPictureRows(
        address, rows,
        [path, address, rows, callback = std::move(callback)](platform::Loader::PictureInRows result) {
            // The texture is requested only after a complete decode; otherwise null makes
            // answerPicture report that the file is not a picture.
            answerPicture(path, address, result.read, result.decoded ? rows->texture() : nullptr, callback);
        });
}

// Puts "app:/" before the path whatever isAir() says, so only package-relative paths fit here.
void VelmoraGameFrameworkAddonsLoaders::asyncLoadAtf(const std::string& path, BytesDone callback) {
    const std::string address = "app:/" + path;
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        if (!bytes)
            VelmoraTraceModule::instance().log({"Error, asyncLoadAtf. File is not existe", address});
        if (callback)
            callback(std::move(bytes));
    });
}

void VelmoraGameFrameworkAddonsLoaders::asynLoadXML(const std::string& path, XmlDone callback) {
    const std::string address = resolveLoadPath(path);
    VelmoraTraceModule::instance().log({"asynLoadXML", address});
    loader_.loadBytes(address, [address, callback = std::move(callback)](auto bytes) {
        auto& trace = VelmoraTraceModule::instance();
        std::shared_ptr<const pugi::xml_document> document;
        if (!bytes) {
            trace.log({"asynLoadXML error loading", address});
        } else {
            // Tells only that the bytes arrived; parsing comes after it.
            trace.log({"asynLoadXML loaded", address});
            document = platform::Loader::parseXml(*bytes);
        }
        if (!callback)
            return;
        // Unlike answerPicture, a throw here is only logged and the callback is not called again
        // with null.
        try {
            callback(std::move(document));
        } catch (...) {
            platform::log("debug", "asynLoadXML error " + exceptionText(std::current_exception()));
        }
    });
}

// Tries the paths in order and stops at the first document. For {"a.xml", "b.xml", "c.xml"} with
// a.xml missing and b.xml good, the callback gets b.xml's document and c.xml is never requested.
// Null arrives only after the last path fails. The pending step captures this, so the object must
// outlive the chain.
void VelmoraGameFrameworkAddonsLoaders::asynLoadXMLByPathes(std::vector<std::string> paths,
                                                            XmlDone callback) {
    if (paths.empty()) {
        // Still asynchronous: answer from the loop like every other load.
        VelmoraEnvironment::current().queue->post([callback = std::move(callback)] {
            if (callback)
                callback(nullptr);
        });
        return;
    }
    const std::string first = paths.front();
    paths.erase(paths.begin());
    asynLoadXML(first,
                [this, rest = std::move(paths), callback = std::move(callback)](auto document) mutable {
                    // Testing for an empty rest here ends the chain at once, without another trip
                    // through the queue.
                    if (document || rest.empty()) {
                        if (callback)
                            callback(std::move(document));
                        return;
                    }
                    asynLoadXMLByPathes(std::move(rest), std::move(callback));
                });
}
