// Cost of the every-frame dispatch: 10,000 components with the hook, and 10,000 without.
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

namespace {

struct Ticker : engine::Component {
    int n = 0;
    void Update() override { ++n; }
};

struct Idle : engine::Component {
    int n = 0;
};

template <class T>
void Dispatch(benchmark::State& state) {
    engine::Log::SetConsole(nullptr);
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    {
        engine::World::BuildScope scope(world);
        for (int i = 0; i < count; ++i)
            world.CreateEntity("e")->AddComponent<T>();
    }
    world.Frame(1.0 / 60); // runs first-frame hooks
    for (auto _ : state)
        world.Frame(0.0); // no time passes: no fixed steps, only the phases
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_UpdateDispatch(benchmark::State& s) {
    Dispatch<Ticker>(s);
}
void BM_NoHookComponents(benchmark::State& s) {
    Dispatch<Idle>(s);
}

} // namespace

BENCHMARK(BM_UpdateDispatch)->Arg(10000);
BENCHMARK(BM_NoHookComponents)->Arg(10000);
BENCHMARK_MAIN();
