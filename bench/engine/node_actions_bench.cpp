// 10,000 nodes with one action each for 600 frames, beside the bare cost of writing the same
// positions by hand; prints the cost per node per frame and the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/clock.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"

namespace {

// Keep this a multiple of 100: buildScene makes kNodes / 100 full groups, while the rates divide
// by kNodes itself.
constexpr int kNodes = 10000;
constexpr int kFrames = 600;

using namespace engine;

// A running scene of 100 groups of 100 nodes.
std::vector<Node*> buildScene() {
    Director& d = Director::instance();
    // Each run starts from a reset director, so the scene of the run before does not add to its
    // frames.
    d.reset();
    auto scene = Scene::create();
    d.runWithScene(scene);
    // These pointers own nothing; the scene tree keeps the nodes, so use them only until the next
    // reset.
    std::vector<Node*> nodes;
    nodes.reserve(kNodes);
    for (int g = 0; g < kNodes / 100; ++g) {
        auto group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 100; ++i) {
            auto n = Node::create();
            n->setPosition(i, g);
            group->addChild(n);
            nodes.push_back(n.get());
        }
    }
    return nodes;
}

// The action every node runs: back and forth, one second each way, for ever.
void startActions(const std::vector<Node*>& nodes) {
    for (Node* n : nodes) {
        // The two moves are relative and cancel out, so a node is back at its start after each
        // two-second cycle and does not drift.
        n->runAction(actions::repeatForever(
            actions::sequence({actions::moveBy(1, {50, 0}), actions::moveBy(1, {-50, 0})})));
    }
}

double runActions() {
    std::vector<Node*> nodes = buildScene();
    startActions(nodes);
    // The clock starts once the scene and its actions exist, so only the frames count.
    double t0 = clocks::monotonicSeconds();
    Director::instance().runFrames(kFrames);
    return clocks::monotonicSeconds() - t0;
}

// The same position writes without actions: what the frame loop cannot go below.
double runDirect() {
    // Uses the same scene as runActions, but the director runs no frames here; the timed part is
    // the arithmetic and the setPosition calls.
    std::vector<Node*> nodes = buildScene();
    std::vector<Vec2> start(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        start[i] = nodes[i]->getPosition();
    double t0 = clocks::monotonicSeconds();
    double time = 0;
    for (int f = 0; f < kFrames; ++f) {
        // Steps of 1/60 s make 600 frames last ten seconds, or five full cycles.
        time += 1.0 / 60;
        // phase is the time within the two-second cycle. At time 2.5 the cast gives 1, phase is
        // 0.5 and dx is 25 on the way out; at 1.5 dx is 25 again on the way back.
        double phase = time - 2 * static_cast<int>(time / 2);
        double dx = phase < 1 ? 50 * phase : 50 * (2 - phase);
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->setPosition(start[i].x + dx, start[i].y);
        // Makes the compiler treat each frame's writes as seen, so it cannot drop those that a
        // later frame overwrites.
        benchmark::ClobberMemory();
    }
    return clocks::monotonicSeconds() - t0;
}

void BM_OneActionPerNode(benchmark::State& state) {
    for (auto _ : state) {
        // Building 10,000 nodes and their actions is kept off the benchmark's clock.
        state.PauseTiming();
        std::vector<Node*> nodes = buildScene();
        startActions(nodes);
        state.ResumeTiming();
        Director::instance().runFrames(kFrames);
    }
    state.SetItemsProcessed(state.iterations() * kNodes * kFrames);
}
// The count is fixed at three because one iteration is already six million node updates.
BENCHMARK(BM_OneActionPerNode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DirectWrites(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(runDirect());
    state.SetItemsProcessed(state.iterations() * kNodes * kFrames);
}
BENCHMARK(BM_DirectWrites)->Unit(benchmark::kMillisecond)->Iterations(3);

void printSummary() {
    double actions = 1e9, direct = 1e9;
    // The two kinds of run alternate, so a slow spell of the machine is less likely to hit just
    // one of them.
    for (int i = 0; i < 3; ++i) {
        actions = std::min(actions, runActions());
        direct = std::min(direct, runDirect());
    }
    // Nanoseconds per node and frame for one second of run time, about 166.7; a run of 0.6 s
    // therefore prints as 100.0.
    const double perNodeFrame = 1e9 / (double(kNodes) * kFrames);
    std::printf(
        "%d nodes x %d frames: actions %.1f ns per node per frame; direct writes %.1f ns "
        "(ratio %.1f)\n",
        kNodes, kFrames, actions * perNodeFrame, direct * perNodeFrame, actions / direct);
    // The last runDirect leaves its scene in the director; drop it before the program ends.
    Director::instance().reset();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
