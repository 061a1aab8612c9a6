#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Bitmap.h"
#include "platform/base/PictureRows.h"
#include "platform/display/Rectangle.h"

namespace platform::display {

class Renderer;

// A picture to draw: a whole page (made from an in-memory image or a PNG file) or a region of a page.
// Textures are shared (std::shared_ptr); the page's pixels go to the renderer when the page is made
// (when a renderer is the page target, see Renderer::setPageTarget) or else on first use, and the memory
// copy is then released. A region may carry a trim frame: the picture's full size, and where the
// stored region sits inside it.
class Texture {
  public:
    class PageRows;
    // The pixels of a page, and its renderer-side copy once uploaded.
    class Page {
      public:
        explicit Page(platform::Bitmap image)
            : image_(std::move(image)), width_(image_.width), height_(image_.height) {}
        // A page of that size whose pixels are still to come (PageRows).
        Page(int width, int height) : width_(width), height_(height) {}
        ~Page();
        Page(const Page&) = delete;
        Page& operator=(const Page&) = delete;

        int width() const { return width_; }
        int height() const { return height_; }
        // The pixels not yet handed to a renderer (empty afterwards).
        const platform::Bitmap& pixels() const { return image_; }

      private:
        friend class Renderer;
        friend class Texture::PageRows;
        platform::Bitmap image_;
        int width_, height_;
        void* handle_ = nullptr;     // the renderer's texture
        std::weak_ptr<void> owner_;  // the renderer state that made it
        const void* ownerKey_ = nullptr;
        bool uploadFailed_ = false;
    };

    // A page whose pixels come band by band as they decode (Loader::loadPictureRows). With a page target
    // (Renderer::setPageTarget) the page's texture is made at begin() and each band goes straight into it,
    // so the page is never held in memory beside its texture; without one the bands fill the page's
    // memory copy, uploaded on first use. texture() is the whole page once every row has come, else null.
    class PageRows : public platform::PictureRows {
      public:
        // The memory of the page's texture, made ready on the decoding thread where the renderer keeps
        // its textures in memory (TextureMemory::reserve).
        std::shared_ptr<void> prepare(int width, int height) const override;
        bool begin(int width, int height) override;
        void rows(int y, int count, const std::uint8_t* rgba) override;
        std::shared_ptr<Texture> texture() const;

      private:
        std::shared_ptr<Page> page_;
        int filled_ = 0;  // rows given so far
    };

    // A page from decoded pixels; an empty image gives null.
    static std::shared_ptr<Texture> fromImage(platform::Bitmap image);
    // A page from a PNG file; null (with a log line) when it cannot be read.
    static std::shared_ptr<Texture> fromPngFile(const std::string& path);
    // A region of `parent` (in the parent's own coordinates), optionally with a trim frame whose x and
    // y are the offsets of the frame's corner from the region's corner (zero or negative).
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, Rectangle region,
                                                std::optional<Rectangle> frame = std::nullopt);

    // The full size: the frame's when trimmed, else the region's.
    float width() const { return frame_ ? frame_->width : region_.width; }
    float height() const { return frame_ ? frame_->height : region_.height; }
    // Where the stored pixels go inside the full size.
    Rectangle contentRect() const;
    // The region on the page, in page pixels.
    const Rectangle& pageRegion() const { return pageRegion_; }
    const std::optional<Rectangle>& frame() const { return frame_; }
    const std::shared_ptr<Page>& page() const { return page_; }

    Texture(std::shared_ptr<Page> page, Rectangle region, Rectangle pageRegion,
            std::optional<Rectangle> frame)
        : page_(std::move(page)), region_(region), pageRegion_(pageRegion), frame_(frame) {}

  private:
    std::shared_ptr<Page> page_;
    Rectangle region_;      // in the parent's coordinates
    Rectangle pageRegion_;  // in page pixels
    std::optional<Rectangle> frame_;
};

}  // namespace platform::display
