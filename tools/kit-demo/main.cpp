// kit-demo: builds one widget of the UI kit headless from the sample content and prints its node
// tree as JSON (the node inspector's record), the way a developer looks at a widget without a
// screen.
//
//     kit-demo [--root DIR] WIDGET ARGS...
//
//     kit-demo item 10001 25
//     kit-demo item 101 1 0 '{"renderTag": 0, "nameNoCount": true}'
//     kit-demo head 1300011 30
//     kit-demo unlock 27
//
// DIR holds the content (default "."): the channel file, the design tables, the manifest, fonts
// and skeletons under DIR/res. The sheets the city loads are loaded, and the hero screens' one.
// There is no player for the widgets: no hero is owned and no timed item held. `unlock` tests a
// feature for the sample player below and prints {functionId, open, reason, tip} as JSON. Log lines
// (missing art, sheets the sample lacks) go to standard error after the tree. --help prints the
// usage. An unknown widget, a missing or malformed argument, content that does not load, or a
// widget that the arguments give nothing for print one line on standard error, and nothing else
// (an unknown option the usage after it), and exit with status 2.

#include <fmt/format.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_ui.h"
#include "base/file.h"
#include "base/json.h"
#include "base/log.h"
#include "base/number.h"
#include "base/result.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/content_files.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/node_inspector.h"
#include "program_args.h"
#include "uieasy/function_enter_easy.h"
#include "uieasy/head_easy.h"
#include "uieasy/include.h"
#include "uieasy/item_easy.h"
#include "uieasy/preload_easy.h"
#include "uieasy/screen_host.h"
#include "uieasy/star_easy.h"
#include "uieasy/tips_easy.h"
#include "utils/easy/config.h"
#include "utils/foo/math.h"
#include "utils/langtool.h"
#include "utils_ui/ui/widget.h"
#include "views/common/ui_item.h"

namespace {

constexpr std::string_view kHeroSheet = "res/ui/Resources/juese_yq/juese_yq";
// The settings name the game server by port; the tool never connects, so any port serves.
constexpr int kUnusedPort = 1;

int fail(const std::string& message) {
    return program_args::refuse("kit-demo", message);
}

// What an argument must be: a number, a JSON record, or any text.
enum class Kind { Number, Record, Text };

struct Param {
    std::string_view name;
    Kind kind = Kind::Number;
};

// The arguments in the order of the widget's parameters; nil past the last one given.
class Arguments {
public:
    explicit Arguments(std::vector<Value> values) : values_(std::move(values)) {}
    Value operator[](size_t i) const { return i < values_.size() ? values_[i] : Value(); }

private:
    std::vector<Value> values_;
};

struct Widget {
    std::string_view name;
    std::vector<Param> params;
    size_t required = 1;
    std::function<Ref<engine::Node>(const Arguments&)> make;
    // Instead of a tree: a record to print (nil: the arguments give nothing).
    std::function<Value(const Arguments&)> report = {};
};

// The sample player of `unlock`: level 30, VIP 3, no guild, official rank 2, nothing recharged,
// and the story's first mode passed up to chapter 3, stage 5.
Value samplePlayer() {
    return makeMap({{"playerId", 100012}, {"level", 30}, {"vip", 3}, {"totalRecharge", 0}});
}
Value sampleStory() {
    Value chapters = makeTable();
    for (int64_t chapter = 1; chapter <= 3; ++chapter) {
        Value places = makeTable();
        for (int64_t place = 1; place <= 5; ++place)
            places.set(place, 3);
        chapters.set(chapter, places);
    }
    return makeMap({{1, chapters}});
}

// Whether the feature is open for the sample player, the short reason and the toast it shows.
Value unlock(const Arguments& a) {
    auto tip = std::make_shared<std::string>();
    uieasy::ScreenHost host;
    Ref<engine::Node> layer = engine::Node::create();
    host.messageLayer = [layer] { return layer.get(); };
    host.createView = [tip](std::string_view name, engine::Node&, std::vector<Value> args) {
        if (name == "common.tip" && !args.empty()) *tip = args[0].toString();
        return engine::Node::create();
    };
    host.player = [] { return samplePlayer(); };
    host.modulesRecord = [](int64_t id) {
        if (id == 11) return sampleStory();
        if (id == 45) return makeMap({{"level", 2}});
        return Value();
    };
    uieasy::setScreenHost(std::move(host));
    const uieasy::FeatureOpen f = uieasy::functionOn(a[0], uieasy::ShowTip::Yes);
    uieasy::setScreenHost({});
    return makeMap({{"functionId", a[0]}, {"open", f.open}, {"reason", f.reason}, {"tip", *tip}});
}

Ref<engine::Node> item(const Arguments& a) {
    return uieasy::createItem(a[0], a[1].isNil() ? Value(0) : a[1], a[2],
                              uieasy::itemIconParams(a[3]));
}

Ref<engine::Node> head(const Arguments& a) {
    Value player = makeMap({{"avatar", a[0]}, {"level", a[1]}});
    if (!a[2].isNil()) {
        player.set("vip", a[2]);
        player.set("privacy", 1);
    }
    return uieasy::createPlayerHead(player);
}

Ref<engine::Node> name(const Arguments& a) {
    return uieasy::createPlayerName(makeMap({{"name", a[0]}, {"playerId", a[1]}, {"title", a[2]}}));
}

Ref<engine::Node> hero(const Arguments& a) {
    uieasy::HeroHeadParams params;
    params.heroId = a[0];
    params.quality = a[1];
    params.star = a[2];
    params.level = a[3];
    params.plusMarks = true;
    params.combo = true;
    return uieasy::createHeroHead(params);
}

Ref<engine::Node> boss(const Arguments& a) {
    uieasy::HeroHeadShowOptions options;
    options.level = a[1];
    return uieasy::createHeroHeadShow(a[0], options);
}

// A star row on a plain node, which the tree shows around it.
Ref<engine::Node> stars(const Arguments& a) {
    Ref<engine::Node> row = engine::Node::create();
    uieasy::StarRowParams p;
    p.node = row.get();
    p.star = a[0].toInt();
    if (!a[1].isNil()) p.maxStar = a[1].toInt();
    return uieasy::createStarsCommon(p) ? row : nullptr;
}

// The common layouts as the UI root keeps them, for the widgets cut from their nodes.
void installCommonLayouts() {
    static std::map<std::string, Ref<engine::Node>, std::less<>> roots;
    for (std::string_view name : GameUI::kCommonUILayouts)
        if (auto loaded = widgettool::getWidgetFromFile(name); loaded && loaded->root)
            roots.emplace(std::string(name), loaded->root);
    uieasy::ScreenHost host;
    host.getCommonUINode = [](std::string_view layout, std::string_view child) {
        auto it = roots.find(layout);
        return it == roots.end() ? Ref<engine::Node>() : GameUI::copyOfNode(*it->second, child);
    };
    uieasy::setScreenHost(std::move(host));
}

// The item widget, with the pictures it loads in the background arrived.
Ref<engine::Node> uiitem(const Arguments& a) {
    installCommonLayouts();
    Ref<engine::Node> item = UIItem::create(a[0], a[1], a[2]);
    engine::Director::instance().runFrames(1);
    return item;
}

// The tips node of a tips type for its data record; nothing for a type without one.
Ref<engine::Node> tip(const Arguments& a) {
    installCommonLayouts();
    Ref<engine::Node> node = uieasy::getTipsAccType(a[0], a[1]);
    engine::Director::instance().runFrames(1);
    return node;
}

const Widget kWidgets[] = {
    {"item", {{"ID"}, {"COUNT"}, {"SHOWTYPE"}, {"PARAMS", Kind::Record}}, 1, item},
    {"head", {{"AVATAR"}, {"LEVEL"}, {"VIP"}}, 1, head},
    {"name", {{"NAME", Kind::Text}, {"PLAYERID"}, {"TITLE"}}, 1, name},
    {"hero", {{"ID"}, {"QUALITY"}, {"STAR"}, {"LEVEL"}}, 1, hero},
    {"boss", {{"ID"}, {"LEVEL"}}, 1, boss},
    {"title", {{"ID"}}, 1, [](const Arguments& a) { return uieasy::createCommonTitle(a[0]); }},
    {"frame", {{"ID"}}, 1, [](const Arguments& a) { return uieasy::createHeadFrame(a[0]); }},
    {"stars", {{"STAR"}, {"MAXSTAR"}}, 1, stars},
    {"unlock", {{"FUNCTION_ID"}}, 1, nullptr, unlock},
    {"uiitem", {{"ID"}, {"COUNT"}, {"OPTIONS", Kind::Record}}, 1, uiitem},
    {"tip", {{"TYPE"}, {"DATA", Kind::Record}}, 2, tip},
};

std::string usageOf(const Widget& w) {
    std::string params, closing;
    for (size_t i = 0; i < w.params.size(); ++i) {
        const bool optional = i >= w.required;
        params +=
            std::string(i > 0 ? " " : "") + (optional ? "[" : "") + std::string(w.params[i].name);
        if (optional) closing += "]";
    }
    return fmt::format("usage: kit-demo {} {}{}", w.name, params, closing);
}

// The arguments as the widget's parameters want them, or the one line that says what is wrong.
Result<Arguments> parseArguments(const Widget& w, const std::vector<std::string_view>& args) {
    if (args.size() < w.required || args.size() > w.params.size()) return Error{usageOf(w)};
    std::vector<Value> values;
    for (size_t i = 0; i < args.size(); ++i) {
        const Param& p = w.params[i];
        const std::string arg(args[i]);
        if (p.kind == Kind::Text) {
            values.emplace_back(arg);
        } else if (p.kind == Kind::Number) {
            auto n = parseFiniteNumber(arg);
            if (!n) return Error{fmt::format("{} needs a number, not \"{}\"", p.name, arg)};
            values.push_back(*n);
        } else {
            auto v = jsonDecode(arg);
            // A JSON list decodes to a table too: the text must hold an object.
            if (!v || !jsonTextIsObject(arg))
                return Error{fmt::format("{} needs a JSON record, not \"{}\"", p.name, arg)};
            values.push_back(*v);
        }
    }
    return Arguments(std::move(values));
}

std::string widgetNames() {
    std::string names;
    for (const Widget& w : kWidgets)
        names += (names.empty() ? "" : ", ") + std::string(w.name);
    return names;
}

const Widget* findWidget(std::string_view name) {
    for (const Widget& w : kWidgets)
        if (w.name == name) return &w;
    return nullptr;
}

// The content of the root, as the client loads it at start-up and on the way into the city.
std::optional<std::string> loadContent(const std::string& root) {
    // A wrong root is said as such, not as the first file it lacks.
    if (!folderExists(root + "/res/config"))
        return "no design tables at " + root +
               "/res/config: --root names the folder that holds res/";
    app::SettingsOverrides overrides;
    overrides.port = kUnusedPort;
    auto appTable = app::loadFiles(
        root + "/res", root + "/res/" + std::string(app::SETTINGS_FILE_NAME), overrides);
    if (!appTable) return appTable.error().message;
    engine::content::setRoot(root);
    uieasy::load();
    if (auto tables = tsv::load(root + "/res/config"); !tables) return tables.error().message;
    easymath::setShortNumberLocale(
        {app::LANGUAGE, [](std::string_view key) { return langtool::getStr(Value(key)); }});
    easy::loadConfig();
    uieasy::preloadPlistFiles(ui::COMMON_PRELOAD_PLISTS);
    const std::string_view heroSheet[] = {kHeroSheet};
    uieasy::preloadPlistFiles(heroSheet);
    return std::nullopt;
}

}  // namespace

// The usage: the command, then each widget's arguments.
std::string usageText() {
    std::string text = "usage: kit-demo [--root DIR] WIDGET ARGS...\n";
    for (const Widget& w : kWidgets)
        text += "       " + usageOf(w).substr(std::string_view("usage: ").size()) + "\n";
    return text + "prints the widget's node tree as JSON (docs/kit-demo.md)\n";
}

int main(int argc, char** argv) {
    const std::string usage = usageText();
    std::string root = ".";
    int next = 1;
    if (next < argc && program_args::isHelp(argv[next])) return program_args::printUsage(usage);
    if (next < argc && std::string_view(argv[next]) == "--root") {
        if (next + 1 >= argc) return fail("--root needs a value");
        root = argv[next + 1];
        next += 2;
    }
    if (next >= argc) return fail(fmt::format("a widget is needed (widgets: {})", widgetNames()));
    if (program_args::isHelp(argv[next])) return program_args::printUsage(usage);
    const std::string_view widgetName = argv[next++];
    if (program_args::isOption(widgetName))
        return program_args::refuseOption("kit-demo", widgetName, usage);
    const Widget* widget = findWidget(widgetName);
    if (!widget)
        return fail(fmt::format("unknown widget \"{}\" (widgets: {})", widgetName, widgetNames()));
    const std::vector<std::string_view> given(argv + next, argv + argc);
    auto args = parseArguments(*widget, given);
    if (!args) return fail(args.error().message);

    // What building logs goes to stderr after the tree; a failure shows its one line alone.
    // Static: the sink outlives main for whatever logs on the way out.
    static std::string logged;
    setLogSink([](LogLevel, std::string_view line) {
        logged.append(line);
        logged += '\n';
    });
    if (auto error = loadContent(root)) return fail(*error);

    if (widget->report) {
        const Value record = widget->report(*args);
        std::printf("%s\n", jsonEncode(record, JsonStyle::Pretty).c_str());
        std::fputs(logged.c_str(), stderr);
        return 0;
    }
    Ref<engine::Node> node = widget->make(*args);
    if (!node) {
        std::string call(widget->name);
        for (std::string_view arg : given)
            call += " " + std::string(arg);
        return fail(call + " gives no widget");
    }
    std::printf("%s\n", jsonEncode(engine::inspectTree(*node), JsonStyle::Pretty).c_str());
    std::fputs(logged.c_str(), stderr);
    return 0;
}
