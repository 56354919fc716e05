#pragma once
// Activity305 ("activity.activity305", layout "ui_activity_dl_305"): the customer-service page
// of activity 305, opened with (305). Row 1 carries the contact picture's address (field 2), an
// information text (3) and a one-time reward (5) claimed with idx 1. The picture is fetched once
// and kept in a folder of its own under the writable folder (ContactPictureCache).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/value.h"
#include "engine/geometry.h"
#include "mvc/view_base.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace offers {

// The contact pictures kept on the device, one file per picture under
// <writable>/contact_pictures/. A file counts as cached only while it loads as an image.
class ContactPictureCache {
public:
    static constexpr std::string_view kFolder = "contact_pictures/";
    static constexpr size_t kMaxBody = size_t{2} << 20;
    static constexpr size_t kMaxName = 64;

    // The address's last "/" segment when it is 1 to 64 characters of [A-Za-z0-9._-] not led by
    // a dot; otherwise the hex SHA-256 digest of the whole address.
    static std::string fileName(std::string_view address);
    // Only http and https addresses are fetched.
    static bool fetchable(std::string_view address);
    // The picture's size when the bytes are a PNG image.
    static std::optional<engine::Size> imageSize(std::string_view bytes);
    // The full path of the cached file, and the texture name it is shown by.
    static std::string pathOf(std::string_view address);
    // The path of a cached picture that loads as an image (its texture registered); nothing
    // otherwise.
    static std::optional<std::string> cached(std::string_view address);
    // Keeps a downloaded body when it is an image of at most 2 MB (the confined write of the
    // file utilities) and gives its path; a body that is no image removes the stale file.
    static std::optional<std::string> store(std::string_view address, std::string_view body);
};

}  // namespace offers

class Activity305 final : public ViewBase {
public:
    static constexpr ResourceFile<Activity305> RESOURCE_FILENAME{"ui_activity_dl_305"};
    static constexpr std::string_view kViewName = "activity.activity305";

    void bindNodes() override;
    void onBeforeInit() override { useParentAsBg_ = 1; }
    void onCreate(Args args) override;
    void resetShow() {}

    // Shows the cached picture or fetches it.
    void downloadImage();
    bool fetching() const { return fetching_; }

private:
    void claim();
    void showClaimed(bool claimed);
    void showPicture(const std::string& path);

    Value activityId_;
    std::string address_;
    bool fetching_ = false;
    engine::Text* labInfo_ = nullptr;
    engine::Node* nodeRewards_ = nullptr;
    engine::Node* nodeCode_ = nullptr;
    engine::Button* btnReceive_ = nullptr;
    engine::Node* imgReceived_ = nullptr;
    engine::Button* btnClose_ = nullptr;
};
