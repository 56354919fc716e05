/*
 * Shows a popup with an info text, rewards that can be claimed once and a contact picture loaded
 * from an address in the activity's first row. onCreate fills the page and then calls
 * downloadImage, which takes the picture from disk through ContactPictureCache or fetches it over
 * HTTP. The cache accepts only PNG data, judged by its header, and registers a picture with the
 * texture cache before handing out its path. Both the reply to the claim and the picture arrive
 * later and update the page then.
 */
#include "views/activity/activity305.h"

#include <filesystem>
#include <utility>

#include "app/game_net.h"
#include "app/game_ui.h"
#include "base/file.h"
#include "base/log.h"
#include "base/number.h"
#include "engine/file_utils.h"
#include "engine/net/http_client.h"
#include "engine/patch_manifest.h"
#include "engine/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "uieasy/activity_easy.h"
#include "uieasy/box_easy.h"
#include "uieasy/item_easy.h"
#include "utils_ui/extends/widget_ex.h"
#include "views/activity/event_pieces.h"
#include "views/activity/offer_pieces.h"
#include "views/activity/offer_rules.h"

namespace {

const mvc::ViewRegistration<Activity305> kRegistration{Activity305::kViewName};

constexpr std::string_view kTag = "[activity305]";
constexpr int kDarkType = 1;
constexpr double kIconScale = 0.9;
constexpr double kIconGap = 5;
constexpr std::string_view kPictureName = "img_vr_code";
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Only ASCII letters, digits, dot, underscore and hyphen pass, whatever the locale, so no path
// separator can get into a file name.
bool nameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Reads four bytes, most significant first: 00 00 01 2C gives 300. The caller must make sure that
// at + 4 lies within the bytes. The cast to unsigned char stops a byte of 0x80 or more from being
// sign-extended over the higher bits.
uint32_t bigEndian32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

namespace offers {

// Uses the part after the last slash when it can serve as a file name, so an address ending in
// "/code.png" gives "code.png". An empty or overlong part, one starting with a dot (".." among
// them) or one with another character, such as the "?" of a query, gives the hash of the whole
// address.
std::string ContactPictureCache::fileName(std::string_view address) {
    const size_t slash = address.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? address : address.substr(slash + 1);
    bool plain = !last.empty() && last.size() <= kMaxName && last.front() != '.';
    for (char c : last)
        plain = plain && nameCharacter(c);
    return plain ? std::string(last) : engine::sha256Hex(address);
}

// The match is case-sensitive and looks at the start of the address only.
bool ContactPictureCache::fetchable(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

// Reads the size from the header without decoding the picture. The 24 bytes asked for are the
// signature (8), chunk length (4), chunk type (4), width (4) and height (4), so the type starts at
// 12, the width at 16 and the height at 20. A picture with a zero side is refused.
std::optional<engine::Size> ContactPictureCache::imageSize(std::string_view bytes) {
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof(kPngSignature); ++i)
        if (static_cast<unsigned char>(bytes[i]) != kPngSignature[i]) return std::nullopt;
    if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t w = bigEndian32(bytes, 16);
    const uint32_t h = bigEndian32(bytes, 20);
    if (w == 0 || h == 0) return std::nullopt;
    return engine::Size{static_cast<double>(w), static_cast<double>(h)};
}

std::string ContactPictureCache::pathOf(std::string_view address) {
    return engine::FileUtils::instance().writablePath() + std::string(kFolder) + fileName(address);
}

// A missing, unreadable or non-PNG file counts as not cached, which makes downloadImage go on to
// fetch it. The error_code form keeps a failed file query from throwing.
std::optional<std::string> ContactPictureCache::cached(std::string_view address) {
    const std::string path = pathOf(address);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes) return std::nullopt;
    const std::optional<engine::Size> size = imageSize(*bytes);
    if (!size) return std::nullopt;
    engine::TextureCache::instance().addTexture(path, *size);
    return path;
}

// Checks the length before the content and writes only a body that passes both. An overlong body
// leaves the file on disk as it was, while one that is no PNG also removes the file of that name.
std::optional<std::string> ContactPictureCache::store(std::string_view address,
                                                      std::string_view body) {
    const std::string relative = std::string(kFolder) + fileName(address);
    const std::string path = pathOf(address);
    if (body.size() > kMaxBody) {
        logf(LogLevel::Warn, kTag, "contact picture of {} bytes dropped", body.size());
        return std::nullopt;
    }
    const std::optional<engine::Size> size = imageSize(body);
    if (!size) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        logf(LogLevel::Warn, kTag, "contact picture is no image: dropped");
        return std::nullopt;
    }
    // writeFile gets the path relative to the writable folder; pathOf names the file with that
    // folder in front, and this full path is the one registered and returned.
    if (Result<void> written = engine::FileUtils::instance().writeFile(relative, body); !written) {
        logf(LogLevel::Warn, kTag, "contact picture not kept: {}", written.error().message);
        return std::nullopt;
    }
    engine::TextureCache::instance().addTexture(path, *size);
    return path;
}

}  // namespace offers

void Activity305::bindNodes() {
    labInfo_ = bind<engine::Text>("lab_info");
    nodeRewards_ = bind("node_rewards");
    nodeCode_ = bind("node_vr_code");
    btnReceive_ = bind<engine::Button>("btn_receive");
    imgReceived_ = bind("img_received");
    btnClose_ = bind<engine::Button>("btn_close");
}

void Activity305::onCreate(Args args) {
    activityId_ = offers::argAt(args, 0);
    fetching_ = false;
    // Looked up by name first, so a second onCreate does not stack another layer.
    if (!getChildByName(kSwallowLayerName)) addSwallowTouchLayer(SwallowTap::ignore());
    if (gGameUI) gGameUI->showUniqueDarkBGLayer(kDarkType);
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) { onClose(); });
    widgetex::onClick(*btnReceive_, [this](const widgetex::ClickPayload&) { claim(); });

    // The page uses only row 1: field 2 is the picture's address, field 3 the info text and field
    // 5 the rewards. When the row is no table, each falls back to an empty value, and the page
    // opens without text, rewards or picture.
    const Value row = uieasy::activityRows(activityId_).get(int64_t{1});
    const Value address = row.isTable() ? row.get(int64_t{2}) : Value();
    address_ = address.isString() ? std::string(address.asString()) : std::string();
    const Value info = row.isTable() ? row.get(int64_t{3}) : Value();
    labInfo_->setString(info.isString() || info.isNumber() ? textOrNumberText(info) : "");

    nodeRewards_->removeAllChildren();
    double x = 0;
    for (const auto& [id, count] :
         offers::rewardPairs(row.isTable() ? row.get(int64_t{5}) : Value()))
        if (Ref<engine::Node> icon = activity::tipItemIcon(id, count, {})) {
            icon->setScale(kIconScale);
            const double w = icon->getContentSize().width * kIconScale;
            // Each icon is placed at the middle of its scaled width. With a width of 100, w is 90:
            // the first stands at 45, the next slot starts at 95 and its icon stands at 140.
            icon->setPosition({x + w / 2, 0});
            x += w + kIconGap;
            nodeRewards_->addChild(icon);
        }
    const Value line = uieasy::activityProgress(activityId_).get("rewardLine");
    // Claimed means that the first entry of rewardLine is the number 1. A missing entry or one
    // that is no number does not equal 1.0 and leaves the button enabled.
    showClaimed(line.isTable() && numberOf(line.get(int64_t{1})) == 1.0);
    downloadImage();
    doEnterAni();
}

void Activity305::showClaimed(bool claimed) {
    btnReceive_->setEnabled(!claimed);
    btnReceive_->setBright(!claimed);
    imgReceived_->setVisible(claimed);
}

void Activity305::claim() {
    if (!gGameNet) return;
    gGameNet->doServerLogic(
        "activity/getReward",
        [this](const Value& reply) {
            const Value reward = reply.get("data").get("reward");
            // A reply without a reward opens no award box, but the page still changes to claimed.
            if (!reward.isNil()) uieasy::showAwards(reward);
            showClaimed(true);
        },
        {activityId_, Value(int64_t{1})}, ReplyOwner(this));
}

// The old picture is found by name and removed first, so the holder has at most one. If the new
// one cannot be created, the holder stays empty.
void Activity305::showPicture(const std::string& path) {
    if (engine::Node* old = nodeCode_->getChildByName(kPictureName)) old->removeFromParent();
    Ref<engine::ImageView> picture = engine::ImageView::create(path);
    if (!picture) return;
    picture->setName(std::string(kPictureName));
    picture->setPosition({0, 0});
    nodeCode_->addChild(picture);
}

// The disk is tried before the address is checked, so a kept picture shows without a request.
// Without an address nothing happens.
void Activity305::downloadImage() {
    if (address_.empty()) return;
    if (const std::optional<std::string> path = offers::ContactPictureCache::cached(address_)) {
        showPicture(*path);
        return;
    }
    if (!offers::ContactPictureCache::fetchable(address_)) {
        logf(LogLevel::Warn, kTag, "contact picture address is not http or https: not fetched");
        return;
    }
    Ref<engine::HttpRequest> request =
        engine::HttpRequest::create(engine::HttpMethod::Get, address_);
    fetching_ = true;
    const WeakRef<ViewBase> self = weakSelf();
    // Copied for the callback, which may run after the page and its address_ are gone.
    const std::string address = address_;
    request->send([self, address](const engine::HttpResponse& response) {
        auto* page = dynamic_cast<Activity305*>(self.get());
        if (page) page->fetching_ = false;
        // Statuses 200 to 206 are accepted; anything else, such as 404, stores nothing and leaves
        // the picture out. fetching_ has already been cleared, so it does not stay set after a
        // failure.
        if (!response.ok() || response.status < 200 || response.status > 206) return;
        // Stored even when the page has closed in the meantime, so that the next opening finds the
        // picture on disk; only showing it needs the page.
        const std::optional<std::string> path =
            offers::ContactPictureCache::store(address, response.body);
        if (path && page) page->showPicture(*path);
    });
}
