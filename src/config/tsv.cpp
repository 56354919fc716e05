#include "config/tsv.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "base/error_hook.h"
#include "base/file.h"
#include "base/json.h"
#include "base/value_arena.h"
#include "config/table_schema.h"

namespace tsv {

namespace {

constexpr const char* kUnloaded[] = {"activity_task",
                                     "battlepower",
                                     "guild_storehouse",
                                     "guild_technology",
                                     "guild_technology_donate",
                                     "harem_game",
                                     "harem_game_reward",
                                     "harem_sex_reward",
                                     "item_drop",
                                     "item_price",
                                     "legion_icon",
                                     "masteries",
                                     "month_card",
                                     "power",
                                     "skin",
                                     "skin_item",
                                     "vip_function"};

static_assert(std::size(kUnloaded) == 17);

Value gStore;
// True while the store holds a part of the loaded set (load with `only`).
bool gPartStore = false;

// Each loading thread decodes into an arena of its own, mapped, so that its pages leave with the
// store's tables rather than stay with the heap of a thread that has ended. The first chunk is
// about what a thread fills at the shipped content: a large-page chunk each, zeroed on first
// touch, cost more than the small pages the threads use.
constexpr size_t kLoaderArenaBytes = size_t{1} << 20;
// Threads that read and decode the files; more gain little for 139 files.
constexpr unsigned kMaxLoadThreads = 8;
// How long the count of loaders still running is watched before the last of them is waited for
// asleep.
constexpr std::chrono::microseconds kAwaitSpin{100};

// A decoding fault in the words of the table: its row and cell, and where inside the cell.
std::string faultText(const std::string& name, const JsonFault& fault) {
    const std::vector<Value>& path = fault.path;
    const bool null = fault.kind == JsonFault::Kind::Null;
    std::string out = "design table " + name;
    // "1" and "1.0" name one row; a second one would silently replace the first.
    if (fault.kind == JsonFault::Kind::RepeatedNumber)
        return out + " has two rows keyed " + path[0].describe();
    if (path.empty()) return out + (null ? " is null" : "");
    if (path.size() == 1) {
        return out + (null ? ", row " + path[0].describe() + ": null"
                           : " has two rows keyed " + path[0].describe());
    }
    out += ", row " + path[0].describe();
    if (path.size() == 2 && !null) return out + ": two cells named " + path[1].describe();
    // The innermost step is the null or the repeated name; the steps before it lead there.
    const size_t inCell = null ? path.size() : path.size() - 1;
    out += ", cell " + path[1].describe();
    for (size_t i = 2; i < inCell; ++i)
        out += path[i].isString() ? "." + path[i].describe() : "[" + path[i].describe() + "]";
    return out + (null ? ": null" : ": two members named " + path.back().describe());
}

// The text of one file at a time, read with one open and, mostly, one read, into pages of its
// own that the next file reuses: a loading thread leaves nothing in the heap behind it, where
// texts from malloc would stay with its heap after it ends. The pages go among the kept ones
// (valuemem::takePages), which the next load takes again.
class FileText {
public:
    FileText() = default;
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    ~FileText() {
        if (data_) valuemem::givePages(data_, capacity_);
    }

    // The whole file; false when it cannot be opened or read.
    [[nodiscard]] bool read(const std::string& path) {
        size_ = 0;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        // Closed on every way out, the pages' bad_alloc included.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat st;
        // One byte more than the file's size is asked for, so that the end shows at once.
        bool ok = ::fstat(fd, &st) == 0 && reserve(static_cast<size_t>(st.st_size) + 1);
        while (ok) {
            if (size_ == capacity_ && !reserve(capacity_ * 2)) {
                ok = false;
                break;
            }
            const ssize_t n = ::read(fd, data_ + size_, capacity_ - size_);
            if (n == 0) break;
            if (n > 0) {
                size_ += static_cast<size_t>(n);
            } else if (errno != EINTR) {
                ok = false;
            }
        }
        return ok;
    }
    std::string_view text() const { return {data_, size_}; }

private:
    bool reserve(size_t bytes) {
        if (bytes <= capacity_) return true;
        bytes = std::max(kMinTextBytes, bytes);
        if (!data_) {
            data_ = static_cast<char*>(valuemem::takePages(bytes));
            capacity_ = bytes;
            return true;
        }
        void* m = valuemem::growPages(data_, capacity_, bytes);
        if (!m) return false;
        data_ = static_cast<char*>(m);
        capacity_ = bytes;
        return true;
    }

    static constexpr size_t kMinTextBytes = size_t{256} << 10;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// One file as its loading thread leaves it: the table, or the fault of reading or decoding it,
// or the first fault of its check against its readers' rules.
struct LoadedTable {
    Value table;
    std::optional<Error> fault;
    std::optional<Error> checkFault;
    std::exception_ptr thrown;
};

void loadTable(const std::string& dir, const std::string& patchDir, const TableSchema& schema,
               FileText& text, LoadedTable& out) {
    const char* name = schema.name;
    std::string path = dir + "/" + name + ".json";
    // A downloaded patch of the table shadows the packaged one.
    if (!patchDir.empty()) {
        std::string patched = patchDir + "/" + name + ".json";
        if (fileExists(patched)) path = std::move(patched);
    }
    if (!text.read(path)) {
        out.fault = Error{"design table " + std::string(name) + " not found: " + path};
        return;
    }
    // Row keys that read as numbers become numbers as the file is read; an array keeps its
    // keys 1..n.
    JsonFault fault;
    auto table = jsonDecodeStrict(text.text(), &fault, JsonRootKeys::Numbers);
    if (!table) {
        out.fault = fault.kind == JsonFault::Kind::Invalid
                        ? Error{"design table " + path + ": " + table.error().message}
                        : Error{faultText(name, fault)};
        return;
    }
    if (!table->isTable()) {
        out.fault = Error{"design table " + std::string(name) + " is not an object or array"};
        return;
    }
    // The check reads this table alone, so it runs here too.
    if (auto checked = checkTable(name, *table, schema.cells); !checked)
        out.checkFault = checked.error();
    out.table = std::move(*table);
}

struct LoadWork;

// A loading thread, on a stack of its own size: the threads' default stacks are so large that
// the C library keeps only a few of them for the next threads, and maps and unmaps the others
// at every load.
class LoaderThread {
public:
    LoaderThread() = default;
    LoaderThread(const LoaderThread&) = delete;
    LoaderThread& operator=(const LoaderThread&) = delete;
    ~LoaderThread() {
        if (started_) pthread_join(thread_, nullptr);
    }

    // Runs run(work, loader) on a thread of its own; false when no thread is to be had.
    bool start(void (*run)(LoadWork&, unsigned), LoadWork& work, unsigned loader) {
        run_ = run;
        work_ = &work;
        loader_ = loader;
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) return false;
        started_ = pthread_attr_setstacksize(&attr, kStackBytes) == 0 &&
                   pthread_create(&thread_, &attr, &LoaderThread::entry, this) == 0;
        pthread_attr_destroy(&attr);
        return started_;
    }

private:
    // Room for decoding and checking a table nested as deep as a decoder takes.
    static constexpr size_t kStackBytes = size_t{2} << 20;

    static void* entry(void* self) {
        auto* t = static_cast<LoaderThread*>(self);
        t->run_(*t->work_, t->loader_);
        return nullptr;
    }

    pthread_t thread_{};
    bool started_ = false;
    void (*run_)(LoadWork&, unsigned) = nullptr;
    LoadWork* work_ = nullptr;
    unsigned loader_ = 0;
};

// The files of both namespaces in loading order, the next one not yet taken, and the threads
// that read them, each with its text; the threads are joined when the work goes.
struct LoadWork {
    LoadWork(const std::string& root, const std::string& patchRoot, unsigned threadCount)
        : commonDir(root + "/common"),
          dataDir(root + "/data"),
          patchCommonDir(patchRoot.empty() ? std::string() : patchRoot + "/common"),
          patchDataDir(patchRoot.empty() ? std::string() : patchRoot + "/data"),
          texts(threadCount),
          threads(threadCount) {}
    LoadWork(const LoadWork&) = delete;
    LoadWork& operator=(const LoadWork&) = delete;

    std::string commonDir;
    std::string dataDir;
    std::string patchCommonDir;
    std::string patchDataDir;
    std::span<const TableSchema> schemas = tableSchemas();
    std::vector<LoadedTable> tables = std::vector<LoadedTable>(schemas.size());
    // The tables left unread (load with `only`), by their place in the loading order.
    std::vector<bool> skipped = std::vector<bool>(schemas.size(), false);
    std::atomic<size_t> next{0};
    // Loaders that have not yet handed their tables over, this thread's included, which counts
    // each other before it starts it: the count is zero only once every one has handed over.
    std::atomic<unsigned> running{1};
    std::vector<FileText> texts;
    // The thread of each loader after the first (this thread's), in the slot of its number;
    // joined first as the work goes.
    std::vector<LoaderThread> threads;
};

// A loading thread's part: takes files in loading order until none is left. Its values are
// touched by no other thread until it hands them over; values are counted without atomics.
void loadTables(LoadWork& work, FileText& text) {
    ValueArena arena(kLoaderArenaBytes, ArenaChunks::Mapped);
    for (;;) {
        const size_t i = work.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= work.tables.size()) return;
        if (work.skipped[i]) continue;
        LoadedTable& out = work.tables[i];
        try {
            const TableSchema& schema = work.schemas[i];
            const bool common = schema.ns == Namespace::Common;
            loadTable(common ? work.commonDir : work.dataDir,
                      common ? work.patchCommonDir : work.patchDataDir, schema, text, out);
        } catch (...) {
            out.table = Value();
            out.thrown = std::current_exception();
        }
    }
}

// A loader: reads its share of the files, then hands its tables over; it touches none of the
// work's values after that.
void runLoader(LoadWork& work, unsigned loader) {
    // The arena closes before the hand-over: the values' owner may release them at once.
    loadTables(work, work.texts[loader]);
    if (work.running.fetch_sub(1, std::memory_order_release) == 1) work.running.notify_one();
}

// Starts the other loaders, one after the other from this thread, then is the first. Threads
// that loading threads started in turn, so that all ran after fewer starts in a row, were often
// queued behind a busy one and began when the files were done.
void runLoaders(LoadWork& work) {
    for (unsigned loader = 1; loader < work.threads.size(); ++loader) {
        work.running.fetch_add(1, std::memory_order_relaxed);
        if (!work.threads[loader].start(runLoader, work, loader)) {
            // No thread to be had: those running share its files.
            work.running.fetch_sub(1, std::memory_order_relaxed);
            break;
        }
    }
    runLoader(work, 0);
}

// Returns when every loader has handed its tables over to this thread.
void awaitLoaders(LoadWork& work) {
    // The others end within a few microseconds of this one, sooner than a sleep and a wake.
    const auto until = std::chrono::steady_clock::now() + kAwaitSpin;
    while (work.running.load(std::memory_order_acquire) != 0) {
        if (std::chrono::steady_clock::now() >= until) break;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    for (unsigned n; (n = work.running.load(std::memory_order_acquire)) != 0;)
        work.running.wait(n, std::memory_order_acquire);
}

// The processors this process may run on: a process pinned to a few gains nothing from more
// threads than those, which only queue behind each other.
unsigned usableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned loadThreads(unsigned asked) {
    if (asked == 0) asked = std::min(usableProcessors(), kMaxLoadThreads);
    return asked;
}

// The names of one namespace's tables, in loading order.
std::vector<const char*> namesIn(Namespace ns) {
    std::vector<const char*> out;
    for (const TableSchema& t : tableSchemas())
        if (t.ns == ns) out.push_back(t.name);
    return out;
}

// One namespace of the store: its tables taken out of those loaded.
Value makeNamespace(Namespace ns, size_t count, LoadWork& work) {
    Ref<Table> out = Table::make(0, count);
    for (size_t i = 0; i < work.tables.size(); ++i) {
        if (work.schemas[i].ns == ns && !work.skipped[i])
            out->set(work.schemas[i].name, std::move(work.tables[i].table));
    }
    return Value(std::move(out));
}

// A table as the store holds it; one of the loaded set that a part store left unread is a
// fault of the program that loaded the part.
Value loaded(Value table, std::string_view name) {
    if (table.isNil() && gPartStore && findTableSchema(name))
        throw ClientError("design table " + std::string(name) +
                          " was not loaded: the program "
                          "loaded a part of the design tables without it");
    return table;
}

}  // namespace

std::span<const char* const> commonTableNames() {
    static const std::vector<const char*> names = namesIn(Namespace::Common);
    return names;
}
std::span<const char* const> dataTableNames() {
    static const std::vector<const char*> names = namesIn(Namespace::Data);
    return names;
}
std::span<const char* const> unloadedTableNames() {
    return kUnloaded;
}

Result<void> load(const std::string& root, unsigned threads, const std::string& patchRoot,
                  std::span<const std::string_view> only) {
    gStore = Value();
    gPartStore = false;
    // A wrong content root is said as such, not as the first table it lacks.
    if (!folderExists(root))
        return Error{"no design tables at " + root + ": the folder is missing"};
    // The store is assembled while the other threads end; they are joined before load returns.
    LoadWork work(root, patchRoot, loadThreads(threads));
    if (!only.empty()) {
        for (std::string_view name : only) {
            if (!findTableSchema(name))
                return Error{"design table " + std::string(name) + " is not among the loaded set"};
        }
        for (size_t i = 0; i < work.schemas.size(); ++i)
            work.skipped[i] =
                std::find(only.begin(), only.end(), work.schemas[i].name) == only.end();
    }
    runLoaders(work);
    awaitLoaders(work);
    // The first fault in loading order: of reading and decoding first, then of the checks, as
    // when the files are read one after the other and checked after.
    for (LoadedTable& t : work.tables) {
        if (t.thrown) std::rethrow_exception(t.thrown);
        if (t.fault) return *t.fault;
    }
    for (LoadedTable& t : work.tables) {
        if (t.checkFault) return *t.checkFault;
    }
    Value common = makeNamespace(Namespace::Common, commonTableNames().size(), work);
    Value data = makeNamespace(Namespace::Data, dataTableNames().size(), work);
    gStore = makeMap({{"common", std::move(common)}, {"data", std::move(data)}});
    gPartStore = !only.empty();
    return {};
}

void clear() {
    gStore = Value();
    gPartStore = false;
}

const Value& store() {
    return gStore;
}

Value common(std::string_view table) {
    return loaded(gStore.get("common").get(table), table);
}
Value data(std::string_view table) {
    return loaded(gStore.get("data").get(table), table);
}

Value commonRow(std::string_view table, const Value& key) {
    return common(table).get(key);
}
Value commonRow(const Symbol& table, const Value& key) {
    const Value rows = gStore.get("common").get(table.value());
    if (rows.isNil()) return loaded(rows, table.value().asString()).get(key);
    return rows.get(key);
}
Value dataRow(std::string_view table, const Value& key) {
    return data(table).get(key);
}

void setStore(Value store) {
    gStore = std::move(store);
}

}  // namespace tsv
