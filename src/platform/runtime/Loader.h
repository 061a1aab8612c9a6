#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/base/MainQueue.h"
#include "platform/base/PictureRows.h"
#include "platform/runtime/WebTransfers.h"

namespace pugi {
class xml_document;
}

namespace platform {

// Asynchronous loads of files and web addresses. Data only: nothing loaded is ever executed.
//
// Addresses:
//   "app:/rel/path" or a relative path  -> inside the package folder; a path that leaves the package
//                                          folder through ".." is refused
//   "/abs/path" or "file:///abs/path"   -> read as is
//   "http://..." or "https://..."       -> WebTransfers: libcurl on the desktop, the browser's fetch in
//                                          the web build (timeouts, TLS verification, at most 5
//                                          redirects, body capped at maxBodyBytes); an https request follows
//                                          https redirects only
//   anything else                       -> refused
//
// Completion: never inside the requesting call. The result is posted to the MainQueue and so arrives
// on the main thread when the loop drains it (in a later frame, or between frames while the frame driver
// waits on the queue). File loads complete in request order: pictures are read and decoded on worker
// threads, several at once, and a load finished early waits until every file load asked for before it
// has completed.
// Failure (missing file, refused address, HTTP status >= 400, timeout, over-size body, undecodable
// image or one larger than kMaxPictureSide on a side, malformed XML or XML nested deeper than
// kMaxXmlDepth elements): the callback gets null and the address is logged on channel "runtime".
//
// Web transfers are driven by pump(), which the main loop calls once a frame. A callback whose request
// was still running when the Loader is destroyed, or when cancel() is called, is not called; both wait for
// the decodes that are running and drop those not started, so that afterwards no worker touches the queue
// and nothing is owed to it any more.
class Loader {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // Pictures are checked against this before they are decoded (their header states the size).
    static constexpr int kMaxPictureSide = 8192;
    // Elements nested deeper than this make a document unusable.
    static constexpr int kMaxXmlDepth = 64;
    using BytesDone = std::function<void(std::shared_ptr<const Bytes>)>;
    using TextDone = std::function<void(std::shared_ptr<const std::string>)>;
    // The picture is the callback's own (nobody else holds it): its pixels may be moved on.
    using ImageDone = std::function<void(std::shared_ptr<Bitmap>)>;
    // A picture load's outcome: the picture, or null with `read` telling whether the bytes were had
    // (false: the address could not be read; true: the bytes are not a usable picture).
    struct Picture {
        std::shared_ptr<Bitmap> image;
        bool read = false;
    };
    using PictureDone = std::function<void(Picture)>;
    // A load into PictureRows: `read` as for a Picture; `decoded` when every row was handed on (false also
    // when the rows' begin() refused the picture).
    struct PictureInRows {
        bool read = false;
        bool decoded = false;
    };
    using PictureInRowsDone = std::function<void(PictureInRows)>;
    using XmlDone = std::function<void(std::shared_ptr<const pugi::xml_document>)>;
    using ReplyDone = std::function<void(const WebReply&)>;

    explicit Loader(MainQueue& queue = MainQueue::main());
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // The folder that relative and "app:/" addresses are read from (default: the current folder).
    void setPackageDir(std::filesystem::path dir);
    const std::filesystem::path& packageDir() const { return packageDir_; }

    void setWebTimeouts(WebTimeouts timeouts) { timeouts_ = timeouts; }
    const WebTimeouts& webTimeouts() const { return timeouts_; }
    void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    // The certificate authorities https peers are checked against: a PEM file; empty (the default)
    // for the system's.
    void setCertificateAuthorities(std::filesystem::path pemFile) { caFile_ = std::move(pemFile); }
    std::size_t maxBodyBytes() const { return maxBodyBytes_; }

    void loadBytes(const std::string& address, BytesDone done);
    void loadText(const std::string& address, TextDone done);
    // PNG or JPEG, decoded into straight-alpha RGBA on a worker thread.
    void loadImage(const std::string& address, ImageDone done);
    void loadPicture(const std::string& address, PictureDone done);
    // As loadPicture, but the picture goes to `rows` band by band as it decodes on the worker (each band
    // reaches the main thread as soon as it is decoded, outside the loads' order), so that it is never held
    // whole beside where it goes; `done` then comes in the loads' order. A web picture, and where libpng is
    // not built in any picture, is decoded whole and handed on as one band.
    void loadPictureRows(const std::string& address, std::shared_ptr<PictureRows> rows,
                         PictureInRowsDone done);
    // Null when the document is not well-formed.
    void loadXml(const std::string& address, XmlDone done);

    // A web request (a form post, for instance) under the same rules as the loads: TLS verification on,
    // its limits, its completion posted to the queue. A post follows no redirect.
    void send(WebRequest request, ReplyDone done);

    // Drives the web transfers; called once a frame by the main loop.
    void pump();

    // Drops every request in flight, as the destructor does (the queue may go after this call while the
    // Loader stays). Requests made afterwards are served as usual.
    void cancel();

    // Requests whose callback has not run yet (including those waiting in the queue).
    std::size_t inFlight() const;

    // Decoders used by the loads, public for the layers that already hold the bytes. A picture or
    // document refused for its size or its depth is logged on channel "runtime".
    static std::shared_ptr<Bitmap> decodeImage(const Bytes& bytes);
    static std::shared_ptr<const pugi::xml_document> parseXml(const Bytes& bytes);
    // The width and height a PNG or JPEG header states, or {0, 0} when the header cannot be read.
    struct PictureSize {
        long width = 0;
        long height = 0;
    };
    static PictureSize pictureSize(const Bytes& bytes);

  private:
    struct Shared;
    // Where an address leads: a web address, a file, or nowhere (`refused` says why).
    struct Target {
        bool web = false;
        std::filesystem::path path;
        std::string refused;
    };
    Target resolve(const std::string& address) const;

    void request(const std::string& address, BytesDone done);
    void startWeb(const WebRequest& request, ReplyDone finish);
    // Decodes on a worker; `done` then runs on the main thread in the ticket's turn.
    void decodeLater(std::uint64_t ticket, std::string address, std::filesystem::path path,
                     std::shared_ptr<const Bytes> bytes, PictureDone done);
    void decodeInBandsLater(std::uint64_t ticket, std::string address, std::filesystem::path path,
                            std::shared_ptr<const Bytes> bytes, std::shared_ptr<PictureRows> rows,
                            PictureInRowsDone done);
    // The start every picture load shares: a web address is fetched and a refused path answered with an
    // empty result (both logged); otherwise, or with the fetched bytes, `decode(ticket, path, bytes, done)`.
    template <typename Result>
    using PictureDecode = std::function<void(std::uint64_t, std::filesystem::path,
                                             std::shared_ptr<const Bytes>, std::function<void(Result)>)>;
    template <typename Result>
    void startPictureLoad(const std::string& address, std::function<void(Result)> done,
                          PictureDecode<Result> decode);
    // A result in the file loads' order, and one outside it (web loads).
    std::uint64_t takeTicket();
    void finishInTurn(std::uint64_t ticket, std::function<void()> task);
    void finishNow(std::function<void()> task);

    // Decodes the stated size's check and the picture, without logging; `why` says why on failure.
    static std::shared_ptr<Bitmap> decodeQuietly(const Bytes& bytes, std::string& why);
    // The check alone: false (with `why`) when the header states no size or one over the limit.
    static bool statedSizeAllowed(const Bytes& bytes, std::string& why);

    MainQueue& queue_;
    std::filesystem::path packageDir_;
    WebTimeouts timeouts_;
    std::size_t maxBodyBytes_ = 64u * 1024u * 1024u;
    std::filesystem::path caFile_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<WebTransfers> web_;
    std::unique_ptr<class DecodeWorkers> workers_;  // last: its destructor waits for running decodes
};

}  // namespace platform
