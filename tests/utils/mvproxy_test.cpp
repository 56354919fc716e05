/*
 * Checks three wrappers that stand between the battle model and the screen. ViewProxy forwards
 * notifications to a display object it does not keep alive, and answers with a harmless null view
 * when there is none. readOnlyProxy lets fields and queries through, wraps the tables it returns
 * and throws on writes, while getterHandler logs misuse and carries on. The test classes describe
 * their members through a ScriptClass, whose split into fields, queries and operations decides
 * what a read-only proxy permits. Many checks run twice, by direct member access and through
 * formulas, because both paths must agree.
 */
#include "utils/mvproxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_hook.h"
#include "base/log.h"
#include "log_capture.h"
#include "utils/foo/eval.h"

namespace {

Value obj(const Ref<RefCounted>& o) {
    return Value::object(o);
}

// The pointer is borrowed, so the Value it came from must live as long as it is used. That is why
// the tests keep proxies in named variables.
ScriptObject* so(const Value& v) {
    return scriptObjectOf(v);
}

// There is one shared null view, so comparing addresses is enough to recognise it.
bool isNullProxy(const Value& v) {
    return so(v) == ViewProxy::nullProxy().get();
}

// A display object that records what reaches it.
class RecordingView final : public ScriptObject {
public:
    std::vector<std::string> calls;
    const ScriptClass* scriptClass() const override {
        // The class is built on first use and shared by all instances. The static reference keeps
        // it alive, so the raw pointer returned below stays valid.
        static const Ref<ScriptClassOf<RecordingView>> cls = [] {
            auto c = makeRef<ScriptClassOf<RecordingView>>("RecordingView");
            c->operation("onProxyNotify", [](RecordingView& v, Args a) {
                // The first argument may be nil and is written as "-"; the others follow, parted
                // by spaces.
                std::string line = a[0].isNil() ? "-" : std::string(a[0].asString());
                for (size_t i = 1; i < a.size(); ++i)
                    line += " " + a[i].describe();
                v.calls.push_back(line);
                // A fixed answer lets the tests see that the view's result travels back through
                // notify.
                return Value("sprite");
            });
            return c;
        }();
        return cls.get();
    }
};

// A display object without onProxyNotify.
class MuteView final : public ScriptObject {};

// A battle object as the screen sees it.
class Unit final : public ScriptObject {
public:
    double hp = 50;
    // The nested table is there to show that protection reaches below the first level.
    Value info = makeMap({{"name", "hero"}, {"pos", makeMap({{"x", 3}})}});
    const ScriptClass* scriptClass() const override { return &unitClass(); }
    // Static, so that tests can compare a proxy's class with this one without having a unit.
    static const ScriptClass& unitClass() {
        static const Ref<ScriptClassOf<Unit>> cls = [] {
            auto c = makeRef<ScriptClassOf<Unit>>("Unit");
            // Queries take a const Unit and operations a mutable one. A read-only proxy answers
            // the former and refuses the latter.
            c->field("hp", &Unit::hp)
                .field("info", &Unit::info)
                .query("getHp", [](const Unit& u) { return u.hp; })
                .query("getInfo", [](const Unit& u) { return u.info; })
                .operation("setHp", [](Unit& u, Args a) { u.hp = a[0].asNumber(); });
            return c;
        }();
        return *cls;
    }
};

using test::LogCapture;

// Returns the message of a ClientError, or an empty text when nothing was thrown. Other exception
// types pass through and fail the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ClientError& e) {
        return e.what();
    }
    return "";
}

TEST(ViewProxy, WithoutAViewEveryCallFallsOnANullView) {
    Ref<ViewProxy> proxy = makeRef<ViewProxy>();
    EXPECT_FALSE(proxy->hasView());
    Value view = proxy->view();
    // Borrowed from view, which stays in scope for the whole test.
    ScriptObject* nullView = so(view);
    ASSERT_TRUE(nullView);
    Symbol anything("playAnimation");
    // A null view claims to have a member of whatever name it is asked for, so callers need no
    // check before a call.
    EXPECT_TRUE(nullView->hasMember(anything));
    Value fn = nullView->getMember(anything);
    ASSERT_TRUE(fn.isFunction());
    // Calls return the null view again whatever the arguments, which is what lets chained calls go
    // on.
    EXPECT_TRUE(isNullProxy(fn()));
    EXPECT_TRUE(isNullProxy(fn(1, "two", makeTable())));
    Value args[] = {1, 2};
    EXPECT_TRUE(isNullProxy(nullView->callMethod(anything, args).value()));
    // Writes are accepted and ignored.
    EXPECT_NO_THROW(nullView->setMember(anything, 5));
    // notify is different: without a view its answer is nil, not the null view.
    EXPECT_TRUE(proxy->notify(Value(), "addUnit", 1).isNil());

    // view, an operation on it, then the view of the result and another operation.
    Value r = so(view)->callMethod(Symbol("getChildByName"), Args()).value();
    r = so(r)->callMethod(Symbol("view"), Args()).value();
    r = so(r)->callMethod(Symbol("setVisible"), Args()).value();
    EXPECT_TRUE(isNullProxy(r));
    // Formulas see the same: every member of a null view is a function.
    Value env = makeMap({{"v", view}});
    // The chain mixes calls on the view with view() in the middle, as screen code does with a real
    // view.
    EXPECT_TRUE(isNullProxy(streval::getFormulaVal(Value("v:a(1):view():b(2, 3)"), env)));
    EXPECT_EQ(streval::getFormulaVal(Value("v.anything ~= nil"), env), Value(true));
}

TEST(ViewProxy, NotifyReachesTheViewUntilItIsCleaned) {
    Ref<RecordingView> view = makeRef<RecordingView>();
    Ref<ViewProxy> proxy = makeRef<ViewProxy>(obj(view));
    EXPECT_EQ(so(proxy->view()), view.get());
    // The first argument and those after it reach onProxyNotify in the same order, and its return
    // value becomes the result of notify.
    EXPECT_EQ(proxy->notify(Value("objmanager"), "addObj", 7, "key"), Value("sprite"));
    EXPECT_EQ(proxy->notify(Value(), "shake"), Value("sprite"));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"objmanager addObj 7 key", "- shake"}));

    // Through the proxy's own members, as dynamic code calls it.
    Value args[] = {Value(), Value("pause")};
    EXPECT_EQ(proxy->callMethod(Symbol("notify"), args).value(), Value("sprite"));
    EXPECT_EQ(view->calls.size(), 3u);

    // The display object itself is still alive here, so the unchanged call count shows that the
    // proxy let go of it.
    proxy->cleanView();
    EXPECT_NE(so(proxy->view()), view.get());
    EXPECT_TRUE(proxy->notify(Value(), "shake").isNil());
    EXPECT_EQ(view->calls.size(), 3u);

    Ref<ViewProxy> mute = makeRef<ViewProxy>(obj(makeRef<MuteView>()));
    // A view that lacks onProxyNotify is no error; the answer is nil.
    EXPECT_TRUE(mute->notify(Value(), "shake").isNil());
    // A view must be an object, so a number is refused at construction.
    EXPECT_THROW(ViewProxy(Value(3)), ValueKindError);
}

TEST(ViewProxy, AViewThatIsGoneReadsAsNoView) {
    Ref<RecordingView> view = makeRef<RecordingView>();
    Ref<ViewProxy> proxy = makeRef<ViewProxy>(obj(view));
    // Drops the last strong reference. The proxy holds none, so the view is destroyed here and the
    // proxy behaves as if it had been made without one.
    view.reset();
    EXPECT_FALSE(proxy->hasView());
    EXPECT_TRUE(proxy->notify(Value(), "shake").isNil());
    EXPECT_TRUE(so(proxy->view())->getMember(Symbol("x")).isFunction());
}

TEST(ReadOnlyProxy, ObjectProxyReadsAndRefusesWrites) {
    Ref<Unit> unit = makeRef<Unit>();
    Value proxy = readOnlyProxy(obj(unit));
    ScriptObject* p = so(proxy);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->typeName(), "readonly");
    // The marker lets code tell a proxy from the object behind it.
    EXPECT_EQ(p->getMember(Symbol("__proxy")), Value(true));
    // Asking for the class gives that of the wrapped object, although typeName is the proxy's own.
    EXPECT_EQ(so(p->getMember(Symbol("class"))), &Unit::unitClass());

    EXPECT_EQ(p->getMember(Symbol("hp")), Value(50));
    EXPECT_EQ(p->query(Symbol("getHp"), Args()).value(), Value(50));
    // The proxy reads through to the unit and keeps no copy, so a change to hp shows at once.
    unit->hp = 40;
    EXPECT_EQ(p->query(Symbol("getHp"), Args()).value(), Value(40));

    // Records come back read-only, at any depth, from fields and from queries.
    Value info = p->getMember(Symbol("info"));
    ASSERT_TRUE(so(info));
    EXPECT_EQ(so(info)->getMember(Symbol("name")), Value("hero"));
    Value pos = so(info)->getMember(Symbol("pos"));
    EXPECT_EQ(so(pos)->getMember(Symbol("x")), Value(3));
    // Without wrapping here, a query would hand out a table that could be written to.
    EXPECT_TRUE(so(p->query(Symbol("getInfo"), Args()).value()));

    std::string message = errorOf([&] { p->setMember(Symbol("hp"), 1); });
    // The address in the message differs from run to run, so only the parts around it are
    // compared.
    EXPECT_EQ(message.rfind("Unit: 0x", 0), 0u) << message;
    EXPECT_NE(message.find(" is readonly! do not set hp!"), std::string::npos) << message;
    EXPECT_NE(errorOf([&] { so(pos)->setMember(Symbol("x"), 1); }).find("do not set x!"),
              std::string::npos);
    Value hp[] = {0};
    // Calling an operation is refused with the same message as a write, before the operation runs.
    EXPECT_NE(errorOf([&] { p->callMethod(Symbol("setHp"), hp); }).find("do not set setHp!"),
              std::string::npos);
    // query reports an operation as an empty result instead of throwing, so a caller can probe a
    // name.
    EXPECT_FALSE(p->query(Symbol("setHp"), hp));
    // None of the refused attempts changed the unit: 40 is the value assigned directly above, and
    // its table is intact.
    EXPECT_EQ(unit->hp, 40);
    EXPECT_EQ(deepEquals(unit->info, makeMap({{"name", "hero"}, {"pos", makeMap({{"x", 3}})}})),
              true);

    std::string text = p->describe();
    EXPECT_EQ(text.rfind("origin(Unit: 0x", 0), 0u) << text;
    EXPECT_NE(text.find(")->readonly(readonly: 0x"), std::string::npos) << text;

    // Formulas read through it the same way, queries called as methods or as functions.
    Value env = makeMap({{"u", proxy}});
    // The sum is 40 + 40 + 3 = 83.
    EXPECT_EQ(streval::getFormulaVal(Value("u:getHp() + u.getHp(u) + u.info.pos.x"), env),
              Value(83));
}

TEST(ReadOnlyProxy, FormsOfOtherValues) {
    Ref<Unit> unit = makeRef<Unit>();
    Value proxy = readOnlyProxy(obj(unit));
    // Wrapping a proxy again returns the same one, so repeated wrapping builds no layers.
    EXPECT_EQ(readOnlyProxy(proxy), proxy);
    // The cast serves only to hold the class in a Value; the test does not modify it. Class
    // objects are returned unwrapped.
    Value cls = obj(Ref<RefCounted>(const_cast<ScriptClass*>(&Unit::unitClass())));
    EXPECT_EQ(readOnlyProxy(cls), cls);
    // Numbers, texts and true come back as they are, having no members to protect.
    EXPECT_EQ(readOnlyProxy(Value(3)), Value(3));
    EXPECT_EQ(readOnlyProxy(Value("text")), Value("text"));
    EXPECT_EQ(readOnlyProxy(Value(true)), Value(true));
    Value fn = Value::function([](Args) { return Value(); });
    EXPECT_EQ(readOnlyProxy(fn), fn);
    Value plainView = obj(makeRef<MuteView>());  // no class: an engine value
    EXPECT_EQ(readOnlyProxy(plainView), plainView);

    // Nil and false are refused, although true passes above.
    EXPECT_EQ(errorOf([] { readOnlyProxy(Value()); }), "can not proxy with nil!");
    EXPECT_EQ(errorOf([] { readOnlyProxy(Value(false)); }), "can not proxy with false!");
}

TEST(ReadOnlyProxy, PlainProxyUsesTheShellsOwnFieldsFirst) {
    Value record = makeMap({{"a", 1}, {"b", makeMap({{"c", 2}})}, {"k", "record"}});
    // The shell holds the proxy's own fields; its "k" hides the one in the record.
    Value shell = makeMap({{"k", "shell"}});
    Value proxy = readOnlyProxy(record, shell);
    ScriptObject* p = so(proxy);
    // The marker is written into the shell table passed in, so the caller's table changes.
    EXPECT_EQ(shell.get("__proxy"), Value(true));
    EXPECT_EQ(p->getMember(Symbol("k")), Value("shell"));
    EXPECT_EQ(p->getMember(Symbol("a")), Value(1));
    // A table has no class, so the name reads as nil.
    EXPECT_TRUE(p->getMember(Symbol("class")).isNil());
    EXPECT_EQ(so(p->getMember(Symbol("b")))->getMember(Symbol("c")), Value(2));
    std::string message = errorOf([&] { p->setMember(Symbol("a"), 5); });
    // The message names the record behind the proxy, not the shell. Building the expected text
    // from describe() allows an exact match despite the address in it.
    EXPECT_EQ(message, record.describe() + " is readonly! do not set a!");
    EXPECT_EQ(record.get("a"), Value(1));
    EXPECT_EQ(p->describe().rfind("origin(table: 0x", 0), 0u);
}

// The battle screen reads the model's lists through proxies: by position, and by their length.
TEST(ReadOnlyProxy, AnyKeyReadsTheFieldsReadOnlyForm) {
    Value units = makeList({10, makeMap({{"x", 1}}), 30});
    // Covers a text key, a whole-number key and a fractional key, all of which must be reachable
    // by index.
    Value record = makeMap({{"units", units}, {7, "seven"}, {2.5, "half"}});
    Value proxy = readOnlyProxy(record, makeMap({{1, "own"}}));
    Value list = so(proxy)->getMember(Symbol("units"));
    ASSERT_TRUE(so(list));
    EXPECT_EQ(so(list)->getIndex(Value(1)), Value(10));
    // Reading past the end gives nil, not an error.
    EXPECT_EQ(so(list)->getIndex(Value(4)), Value());
    EXPECT_EQ(so(list)->length(), 3);
    // Elements reached by position are wrapped like fields, so the write attempted below is
    // refused.
    Value second = so(list)->getIndex(Value(2));
    ASSERT_TRUE(so(second));
    EXPECT_NE(errorOf([&] { so(second)->setMember(Symbol("x"), 2); }).find("do not set x!"),
              std::string::npos);

    // The same reads as a formula writes them: rr[1] + rr[3] is 10 + 30, and p[1] comes from the
    // shell because the record has no such key.
    const struct {
        const char* formula;
        Value expected;
    } cases[] = {
        {"rr[1] + rr[3]", 40}, {"rr[2].x", 1},     {"#rr", 3},
        {"p[7]", "seven"},     {"p[2.5]", "half"}, {"p['units'][3]", 30},
        {"#p.units", 3},       {"p[1]", "own"},    {"rr[9] == nil", true},
    };
    Value env = makeMap({{"rr", list}, {"p", proxy}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(streval::getFormulaVal(Value(c.formula), env), c.expected);
    }
    // An object has members, not elements.
    Value unit = readOnlyProxy(obj(makeRef<Unit>()));
    // An empty result means that length does not apply, which differs from a length of 0.
    EXPECT_FALSE(so(unit)->length());
    // Indexing an object by a text reads the member of that name; a number matches none and gives
    // nil.
    EXPECT_EQ(so(unit)->getIndex(Value("hp")), Value(50));
    EXPECT_TRUE(so(unit)->getIndex(Value(1)).isNil());
}

TEST(GetterHandler, ReadsValuesAndLogsMisuse) {
    Ref<Unit> unit = makeRef<Unit>();
    Value handler = getterHandler(obj(unit));
    ScriptObject* h = so(handler);
    // Log lines add up from here on, so the counts below grow by one with each misuse.
    LogCapture cap;
    EXPECT_EQ(h->getMember(Symbol("hp")), Value(50));
    EXPECT_EQ(h->getMember(Symbol("info")), unit->info);  // as it is, not read-only
    EXPECT_TRUE(cap.lines().empty());

    // A member that is a query is not handed out: the read gives nil and leaves one log line.
    EXPECT_TRUE(h->getMember(Symbol("getHp")).isNil());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].find("Unit.getHp is function! do not invoke! check it!"),
              std::string::npos);

    // Where a read-only proxy would throw, this logs the attempt, and hp stays at 50.
    EXPECT_NO_THROW(h->setMember(Symbol("hp"), 1));
    EXPECT_EQ(unit->hp, 50);
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_NE(cap.lines()[1].find("Unit.hp only allow get! do not set! check it!"),
              std::string::npos);

    // Tables are handled too, with "table" in the log where an object has its class name.
    Value table = makeMap({{"n", 1}, {"f", Value::function([](Args) { return Value(); })}});
    Value tableHandler = getterHandler(table);
    ScriptObject* t = so(tableHandler);
    EXPECT_EQ(t->getMember(Symbol("n")), Value(1));
    EXPECT_TRUE(t->getMember(Symbol("f")).isNil());
    EXPECT_NE(cap.lines().back().find("table.f is function!"), std::string::npos);
    // A handler around nil can still be read and answers nil.
    EXPECT_TRUE(so(getterHandler(Value()))->getMember(Symbol("n")).isNil());
}

}  // namespace
