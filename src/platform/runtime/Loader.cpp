#include "platform/runtime/Loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "platform/base/DecodeWorkers.h"
#include "platform/base/FileBytes.h"
#include "platform/base/Log.h"
#include "platform/runtime/PictureDecoder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

void logFailure(const std::string& address, const std::string& why) {
    log("runtime", "load failed: " + address + " (" + why + ")");
}

// The lower-cased scheme of an address ("http", "app", ...), or empty when the address has none.
// A single letter before ':' is not taken for a scheme.
std::string schemeOf(const std::string& address) {
    std::size_t i = 0;
    while (i < address.size()) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            break;
        ++i;
    }
    if (i < 2 || i >= address.size() || address[i] != ':')
        return {};
    std::string scheme = address.substr(0, i);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return std::nullopt;
        }
        const int v = std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16);
        if (v == 0)
            return std::nullopt;
        out.push_back(static_cast<char>(v));
        i += 2;
    }
    return out;
}

// A band is at least this large, and at most this many wait for the main thread at once: what a picture
// in rows holds beyond its destination is a band on each worker and the bands posted, in buffers that the
// bands of every picture reuse (Shared::bands keeps as many as can be in use at once).
constexpr std::size_t kBandBytes = 256u * 1024u;
#ifdef __EMSCRIPTEN__
// The web build decodes on the main thread itself (its decode workers run a job inside run()), so the
// bands it posts are drained only after the whole picture: waiting for room there would never end.
constexpr std::size_t kMostBandsPosted = SIZE_MAX;
#else
constexpr std::size_t kMostBandsPosted = 8;
#endif
// Band buffers in use at once, at most: one on each decode worker and those posted.
constexpr std::size_t kBandBuffersKept = 4 + 8;

}  // namespace

// What the main thread and the decode workers share. `alive` and `inFlight` are the main thread's; the
// ticket counters and the finished results are guarded by the mutex.
struct Loader::Shared {
    explicit Shared(MainQueue& q) : queue(q) {}
    MainQueue& queue;
    bool alive = true;
    std::size_t inFlight = 0;
    std::mutex mutex;
    std::uint64_t nextTicket = 0;
    std::uint64_t nextTurn = 0;
    std::map<std::uint64_t, std::function<void()>> finished;  // waiting for the loads before them
    // Bands of pictures in rows posted and not yet handed on (or dropped): a worker waits for room before
    // it posts another, so that a busy main thread does not gather them; `closing` (the loader is closing
    // or cancelled) waits no more. Guarded by the mutex.
    std::condition_variable bandRoom;
    std::size_t bandsPosted = 0;
    bool closing = false;
    // The bands' buffers, taken on the workers and given back on the main thread (thread-safe itself).
    BandBuffers bands{kBandBuffersKept, 2 * kBandBytes};

    // Waits for room for one more band; false when the loader is closing instead.
    bool takeBandRoom(std::size_t most) {
        std::unique_lock lock(mutex);
        bandRoom.wait(lock, [&] { return closing || bandsPosted < most; });
        if (closing)
            return false;
        ++bandsPosted;
        return true;
    }
    void giveBandRoom() {
        {
            std::lock_guard lock(mutex);
            --bandsPosted;
        }
        bandRoom.notify_one();
    }
    void close() {
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        bandRoom.notify_all();
    }

    // Hands a file load's result to the queue in its turn, with every result after it that waited.
    void finishInTurn(std::uint64_t ticket, std::function<void()> task) {
        std::lock_guard lock(mutex);
        finished.emplace(ticket, std::move(task));
        while (!finished.empty() && finished.begin()->first == nextTurn) {
            queue.postExpected(std::move(finished.begin()->second));
            finished.erase(finished.begin());
            ++nextTurn;
        }
    }
};

Loader::Loader(MainQueue& queue)
    : queue_(queue),
      packageDir_("."),
      shared_(std::make_shared<Shared>(queue)),
      web_(std::make_unique<WebTransfers>()),
      workers_(std::make_unique<DecodeWorkers>()) {
    // The decoders' libraries are set up here, on the main thread, before any worker uses them.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

Loader::~Loader() {
    shared_->alive = false;
    shared_->close();
    workers_.reset();
}

void Loader::cancel() {
    // The results the workers settle now go to the queue as no-ops, which also settles what is owed to it.
    shared_->alive = false;
    shared_->close();
    workers_->stop();
    shared_ = std::make_shared<Shared>(queue_);
    workers_ = std::make_unique<DecodeWorkers>();
}

void Loader::setPackageDir(fs::path dir) {
    packageDir_ = std::move(dir);
}

std::size_t Loader::inFlight() const {
    return shared_->inFlight;
}

std::uint64_t Loader::takeTicket() {
    queue_.expect();
    std::lock_guard lock(shared_->mutex);
    return shared_->nextTicket++;
}

void Loader::finishInTurn(std::uint64_t ticket, std::function<void()> task) {
    shared_->finishInTurn(ticket, std::move(task));
}

void Loader::finishNow(std::function<void()> task) {
    queue_.post(std::move(task));
}

void Loader::loadBytes(const std::string& address, BytesDone done) {
    request(address, std::move(done));
}

void Loader::loadText(const std::string& address, TextDone done) {
    request(address, [done = std::move(done)](std::shared_ptr<const Bytes> bytes) {
        if (!bytes)
            return done(nullptr);
        done(std::make_shared<const std::string>(bytes->begin(), bytes->end()));
    });
}

void Loader::loadImage(const std::string& address, ImageDone done) {
    loadPicture(address, [done = std::move(done)](Picture picture) { done(std::move(picture.image)); });
}

template <typename Result>
void Loader::startPictureLoad(const std::string& address, std::function<void(Result)> done,
                              PictureDecode<Result> decode) {
    ++shared_->inFlight;
    const Target target = resolve(address);
    if (target.web) {
        WebRequest web;
        web.address = address;
        startWeb(web, [this, address, done = std::move(done), decode = std::move(decode),
                       shared = shared_](const WebReply& reply) mutable {
            if (!shared->alive)
                return;
            if (!reply.ok()) {
                logFailure(address, reply.error);
                finishNow([shared, done = std::move(done)] {
                    if (!shared->alive)
                        return;
                    --shared->inFlight;
                    done({});
                });
                return;
            }
            queue_.expect();
            decode(UINT64_MAX, {}, reply.body, std::move(done));
        });
        return;
    }
    const std::uint64_t ticket = takeTicket();
    if (!target.refused.empty()) {
        logFailure(address, target.refused);
        finishInTurn(ticket, [shared = shared_, done = std::move(done)] {
            if (!shared->alive)
                return;
            --shared->inFlight;
            done({});
        });
        return;
    }
    decode(ticket, target.path, nullptr, std::move(done));
}

void Loader::loadPicture(const std::string& address, PictureDone done) {
    startPictureLoad<Picture>(address, std::move(done),
                              [this, address](std::uint64_t ticket, fs::path path,
                                              std::shared_ptr<const Bytes> bytes, PictureDone done) {
                                  decodeLater(ticket, address, std::move(path), std::move(bytes),
                                              std::move(done));
                              });
}

void Loader::decodeLater(std::uint64_t ticket, std::string address, fs::path path,
                         std::shared_ptr<const Bytes> bytes, PictureDone done) {
    auto shared = shared_;
    workers_->run([shared, ticket, address = std::move(address), path = std::move(path),
                   bytes = std::move(bytes), done = std::move(done)](bool run) mutable {
        Picture picture;
        std::string why;
        if (run) {
            if (!bytes)
                bytes = readFileBytes(path, why);
            if (bytes) {
                picture.read = true;
                picture.image = decodeQuietly(*bytes, why);
                if (!picture.image && why.empty())
                    why = "not a usable PNG or JPEG picture";
            }
        } else {
            why = "the loader was closed";
        }
        bytes.reset();
        // Logging and the callback belong to the main thread.
        auto task = [shared, address = std::move(address), why = std::move(why), done = std::move(done),
                     picture = std::move(picture)]() mutable {
            if (!shared->alive)
                return;
            --shared->inFlight;
            if (!picture.image)
                logFailure(address, picture.read ? "not a usable PNG or JPEG picture (" + why + ")" : why);
            done(std::move(picture));
        };
        if (ticket == UINT64_MAX)
            shared->queue.postExpected(std::move(task));
        else
            shared->finishInTurn(ticket, std::move(task));
    });
}

void Loader::loadPictureRows(const std::string& address, std::shared_ptr<PictureRows> rows,
                             PictureInRowsDone done) {
    startPictureLoad<PictureInRows>(address, std::move(done),
                                    [this, address, rows = std::move(rows)](
                                        std::uint64_t ticket, fs::path path,
                                        std::shared_ptr<const Bytes> bytes, PictureInRowsDone done) mutable {
                                        decodeInBandsLater(ticket, address, std::move(path), std::move(bytes),
                                                           std::move(rows), std::move(done));
                                    });
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file, open at its start, when it is a PNG; null otherwise, with `readable` false (and `why`) when
// it cannot be read at all.
File openPng(const fs::path& path, bool& readable, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        readable = false;
        why = "no such file";
        return nullptr;
    }
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        readable = false;
        why = "cannot open the file";
        return nullptr;
    }
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t start[8] = {};
    const bool png = std::fread(start, 1, 8, file.get()) == 8 && std::memcmp(start, signature, 8) == 0;
    if (!png || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    return file;
}

}  // namespace

void Loader::decodeInBandsLater(std::uint64_t ticket, std::string address, fs::path path,
                                std::shared_ptr<const Bytes> bytes, std::shared_ptr<PictureRows> rows,
                                PictureInRowsDone done) {
    // Main thread only: whether begin() refused the picture.
    auto refused = std::make_shared<bool>(false);
    auto shared = shared_;
    workers_->run([shared, ticket, address = std::move(address), path = std::move(path),
                   bytes = std::move(bytes), rows = std::move(rows), done = std::move(done),
                   refused](bool run) mutable {
        PictureInRows result;
        std::string why;
        if (run) {
            bool tooLarge = false;
            // Each band is posted as it is decoded; the rows object is used on the main thread only, but for
            // its prepare(), here.
            const auto sized = [&](int width, int height) {
                if (width > kMaxPictureSide || height > kMaxPictureSide) {
                    why = "picture refused: " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is larger than " + std::to_string(kMaxPictureSide) + " on a side";
                    tooLarge = true;
                    return false;
                }
                shared->queue.post(
                    [shared, rows, refused, width, height, ready = rows->prepare(width, height)]() mutable {
                        if (shared->alive)
                            *refused = !rows->begin(width, height);
                        ready.reset();
                    });
                return true;
            };
            const auto band = [&](int y, int count, BandPixels rgba) {
                if (!shared->takeBandRoom(kMostBandsPosted))
                    return false;
                // The room is given back when the band has been handed on, or dropped with the queue.
                std::shared_ptr<void> room(nullptr, [shared](void*) { shared->giveBandRoom(); });
                shared->queue.post([shared, rows, refused, y, count, rgba = std::move(rgba), room]() mutable {
                    if (shared->alive && !*refused)
                        rows->rows(y, count, rgba.get());
                    // The buffer and the room go back now, not when the whole drain is over.
                    rgba.reset();
                    room.reset();
                });
                return true;
            };
            // A PNG file is read as it decodes; anything else is read whole first.
            bool streamed = false;
            if (!bytes && picture_decoder::haveLibpng()) {
                bool readable = true;
                if (File file = openPng(path, readable, why)) {
                    streamed = result.read = true;
                    result.decoded = picture_decoder::decodePngFileInBands(file.get(), kBandBytes,
                                                                           shared->bands, sized, band, why) &&
                                     !tooLarge;
                } else {
                    streamed = !readable;
                }
            }
            if (!streamed) {
                if (!bytes)
                    bytes = readFileBytes(path, why);
                if (bytes) {
                    result.read = true;
                    result.decoded = statedSizeAllowed(*bytes, why) &&
                                     picture_decoder::decodeInBands(bytes->data(), bytes->size(), kBandBytes,
                                                                    shared->bands, sized, band, why);
                }
            }
            if (result.read && !result.decoded && why.empty())
                why = "not a usable PNG or JPEG picture";
        } else {
            why = "the loader was closed";
        }
        bytes.reset();
        auto task = [shared, address = std::move(address), why = std::move(why), rows = std::move(rows),
                     done = std::move(done), refused, result]() mutable {
            if (!shared->alive)
                return;
            --shared->inFlight;
            if (!result.decoded) {
                logFailure(address, result.read ? "not a usable PNG or JPEG picture (" + why + ")" : why);
            } else if (*refused) {
                logFailure(address, "the picture was refused where it was to go");
                result.decoded = false;
            }
            rows.reset();
            done(result);
        };
        if (ticket == UINT64_MAX)
            shared->queue.postExpected(std::move(task));
        else
            shared->finishInTurn(ticket, std::move(task));
    });
}

void Loader::loadXml(const std::string& address, XmlDone done) {
    request(address, [address, done = std::move(done)](std::shared_ptr<const Bytes> bytes) {
        if (!bytes)
            return done(nullptr);
        auto doc = parseXml(*bytes);
        if (!doc)
            logFailure(address, "not a usable XML document");
        done(std::move(doc));
    });
}

Loader::Target Loader::resolve(const std::string& address) const {
    Target target;
    const std::string scheme = schemeOf(address);
    if (scheme == "http" || scheme == "https") {
        target.web = true;
        return target;
    }
    auto refuse = [&](const char* why) {
        target.refused = why;
        return target;
    };
    fs::path path;
    if (scheme.empty()) {
        path = address;
        if (!path.is_absolute())
            path = fs::path();
        if (path.empty()) {
            const fs::path rel = fs::path(address).lexically_normal();
            if (rel.empty() || *rel.begin() == "..")
                return refuse("outside the package folder");
            path = packageDir_ / rel;
        }
    } else if (scheme == "app") {
        std::string rest = address.substr(4);
        rest.erase(0, rest.find_first_not_of('/'));
        const fs::path rel = fs::path(rest).lexically_normal();
        if (rest.empty() || rel.empty() || *rel.begin() == "..")
            return refuse("outside the package folder");
        path = packageDir_ / rel;
    } else if (scheme == "file") {
        std::string rest = address.substr(5);
        if (rest.rfind("//", 0) != 0)
            return refuse("malformed file address");
        rest.erase(0, 2);
        if (rest.rfind("localhost/", 0) == 0)
            rest.erase(0, 9);
        if (rest.empty() || rest[0] != '/')
            return refuse("file address names another host");
        auto decoded = percentDecode(rest);
        if (!decoded)
            return refuse("malformed file address");
        path = *decoded;
    } else {
        return refuse("address scheme not supported");
    }
    target.path = std::move(path);
    return target;
}

void Loader::request(const std::string& address, BytesDone done) {
    ++shared_->inFlight;
    const Target target = resolve(address);
    if (target.web) {
        WebRequest web;
        web.address = address;
        startWeb(web,
                 [address, shared = shared_, done = std::move(done), this](const WebReply& reply) mutable {
                     if (!reply.ok())
                         logFailure(address, reply.error);
                     finishNow([shared, done = std::move(done), body = reply.body] {
                         if (!shared->alive)
                             return;
                         --shared->inFlight;
                         done(body);
                     });
                 });
        return;
    }
    // Every result goes through the queue, so no callback ever runs inside the request.
    const std::uint64_t ticket = takeTicket();
    std::string why = target.refused;
    std::shared_ptr<const Bytes> bytes;
    if (why.empty())
        bytes = readFileBytes(target.path, why);
    if (!bytes)
        logFailure(address, why);
    finishInTurn(ticket, [shared = shared_, done = std::move(done), bytes = std::move(bytes)] {
        if (!shared->alive)
            return;
        --shared->inFlight;
        done(bytes);
    });
}

void Loader::send(WebRequest request, ReplyDone done) {
    ++shared_->inFlight;
    auto finish = [&queue = queue_, shared = shared_, done = std::move(done)](const WebReply& reply) mutable {
        queue.post([shared, done = std::move(done), reply]() {
            if (!shared->alive)
                return;
            --shared->inFlight;
            if (done)
                done(reply);
        });
    };
    const std::string scheme = schemeOf(request.address);
    if ((scheme != "http" && scheme != "https") || (request.method != "GET" && request.method != "POST")) {
        WebReply reply;
        reply.error = "not a web request";
        logFailure(request.address, reply.error);
        return finish(reply);
    }
    // The log names the host only: the path and query of a request may carry ids.
    const std::string host = request.address.substr(0, request.address.find('/', scheme.size() + 3));
    startWeb(request, [host, finish](const WebReply& reply) mutable {
        if (!reply.ok())
            logFailure(host, reply.error);
        finish(reply);
    });
}

void Loader::startWeb(const WebRequest& request, ReplyDone finish) {
    WebRequest resolved = request;
    resolved.timeouts = request.timeouts.value_or(timeouts_);
    resolved.maxBodyBytes = request.maxBodyBytes.value_or(maxBodyBytes_);
    if (resolved.certificateAuthorities.empty())
        resolved.certificateAuthorities = caFile_.string();
    web_->start(resolved, std::move(finish));
}

void Loader::pump() {
    web_->pump();
}

Loader::PictureSize Loader::pictureSize(const Bytes& bytes) {
    auto be16 = [&](std::size_t at) { return (long(bytes[at]) << 8) | long(bytes[at + 1]); };
    auto be32 = [&](std::size_t at) { return (be16(at) << 16) | be16(at + 2); };
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), png, 8) == 0 &&
        std::memcmp(bytes.data() + 12, "IHDR", 4) == 0)
        return {be32(16), be32(20)};
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return {};
    // JPEG: the first start-of-frame segment holds the size; every other segment is skipped by length.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return {};
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // no length
            continue;
        }
        const long length = be16(at + 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size())
                return {};
            return {be16(at + 7), be16(at + 5)};
        }
        if (marker == 0xD9 || marker == 0xDA || length < 2)
            return {};
        at += 2 + static_cast<std::size_t>(length);
    }
    return {};
}

bool Loader::statedSizeAllowed(const Bytes& bytes, std::string& why) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        why = "no picture in the bytes";
        return false;
    }
    // The decoders allocate what the header states before they look at the pixels.
    const PictureSize size = pictureSize(bytes);
    if (size.width <= 0 || size.height <= 0) {
        why = "picture refused: its header states no size";
        return false;
    }
    if (size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        why = "picture refused: " + std::to_string(size.width) + " x " + std::to_string(size.height) +
              " pixels is larger than " + std::to_string(kMaxPictureSide) + " on a side";
        return false;
    }
    return true;
}

std::shared_ptr<Bitmap> Loader::decodeQuietly(const Bytes& bytes, std::string& why) {
    if (!statedSizeAllowed(bytes, why))
        return nullptr;
    return picture_decoder::decode(bytes.data(), bytes.size(), picture_decoder::Road::Fastest, why);
}

std::shared_ptr<Bitmap> Loader::decodeImage(const Bytes& bytes) {
    std::string why;
    auto image = decodeQuietly(bytes, why);
    if (!image && why.rfind("picture refused", 0) == 0)
        log("runtime", why);
    return image;
}

std::shared_ptr<const pugi::xml_document> Loader::parseXml(const Bytes& bytes) {
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result = doc->load_buffer(bytes.data(), bytes.size());
    if (!result)
        return nullptr;
    // The parser itself keeps no stack per level; the depth is measured without recursion too.
    int depth = 1;  // of `node`; the outermost elements are at 1
    pugi::xml_node node = doc->first_child();
    while (node) {
        if (node.first_child()) {
            node = node.first_child();
            if (++depth > kMaxXmlDepth && node.type() == pugi::node_element) {
                log("runtime",
                    "XML refused: elements nested deeper than " + std::to_string(kMaxXmlDepth) + " levels");
                return nullptr;
            }
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return doc;
}

}  // namespace platform
