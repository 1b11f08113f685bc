// The simulated ad network: one registry of ad objects behind a lock; every notice goes through
// the service worker, never straight back into the caller.
#include "ads/AdNetwork.h"

#include "engine/Device.h"
#include "engine/ProcessState.h"
#include "gameservices/ServiceWorker.h"

#include <algorithm>
#include <mutex>

namespace ads {

// Runs a simulated ad service around one process-wide State guarded by a single mutex. Create adds
// an object to the live list, Load settles its outcome and posts the result, ShowFullScreen moves
// a loaded object into the single on-screen slot, and Watch, Close or Destroy empties that slot.
// Listener handlers run in worker jobs with the mutex released, so a handler can call back into
// the network without deadlocking. The destroyed flag links the two sides: a job checks it under
// the lock first and drops its notice when it is set.
struct AdNetwork::AdObject {
    uint64_t id = 0;
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    AdListener listener; // never changed after creation, so the worker reads it without the lock
    // Guarded by the network's lock:
    bool loaded = false;
    bool visible = true; // banners only
    bool destroyed = false;
};

namespace {

struct State {
    std::mutex mutex;
    bool fill = true;
    bool initialized = false;
    int initializeCount = 0;
    uint64_t nextId = 1;
    // Shared ownership: a handle or a queued job can keep an object alive after it leaves this
    // list.
    std::vector<std::shared_ptr<AdNetwork::AdObject>> live;
    std::shared_ptr<AdNetwork::AdObject> showing;
    // Indexed by the numeric value of AdFormat: Banner 0, Interstitial 1, Rewarded 2. A new format
    // needs a larger array.
    int loadRequests[3] = {0, 0, 0};
};

State& S() {
    static State* state = new State(); // outlives a job still running at exit
    return *state;
}

[[maybe_unused]] const bool kAdNetworkRegistered = engine::RegisterProcessStateReset([] {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Clearing the list alone would not silence these objects, since handles and queued jobs may
    // still hold them. The flag makes those jobs drop their notices.
    for (auto& ad : s.live)
        ad->destroyed = true;
    s.live.clear();
    s.showing.reset();
    s.fill = true;
    s.initialized = false;
    s.initializeCount = 0;
    s.nextId = 1;
    std::fill(std::begin(s.loadRequests), std::end(s.loadRequests), 0);
});

// Raises one notice on the worker unless the object has been destroyed by then.
void Notify(const std::shared_ptr<AdNetwork::AdObject>& ad, std::function<void(const AdListener&)> raise) {
    // The job holds its own reference, so the object outlives its handle if need be. The destroyed
    // check happens when the job runs, not when it is posted.
    gameservices::ServiceWorker::Instance().Post([ad, raise = std::move(raise)] {
        {
            std::lock_guard lock(S().mutex);
            if (ad->destroyed) return;
        }
        raise(ad->listener);
    });
}

// The caller must hold the lock. This function takes none because the mutex is not recursive.
AdInfo Describe(const AdNetwork::AdObject& ad, const State& s) {
    AdInfo info;
    info.id = ad.id;
    info.format = ad.format;
    info.adUnitId = ad.adUnitId;
    info.loaded = ad.loaded;
    // A full-screen ad on screen reports loaded false and showing true, because ShowFullScreen
    // uses up the load as it fills the slot.
    info.showing = ad.format == AdFormat::Banner ? ad.loaded && ad.visible : s.showing.get() == &ad;
    info.size = ad.size;
    info.position = ad.position;
    return info;
}

} // namespace

void AdNetwork::Initialize(std::function<void()> done) {
    {
        std::lock_guard lock(S().mutex);
        // Counted at the call, while the initialized flag waits for the job. Two quick calls can
        // give a count of 2 with IsInitialized still false, and each call's callback runs.
        ++S().initializeCount;
    }
    gameservices::ServiceWorker::Instance().Post([done = std::move(done)] {
        {
            std::lock_guard lock(S().mutex);
            // Set before the callback, so the callback already sees IsInitialized return true.
            S().initialized = true;
        }
        if (done) done();
    });
}

bool AdNetwork::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

int AdNetwork::InitializeCount() {
    std::lock_guard lock(S().mutex);
    return S().initializeCount;
}

void AdNetwork::SetFill(bool fill) {
    std::lock_guard lock(S().mutex);
    // Affects later Load calls only; a load already requested has taken its own copy.
    S().fill = fill;
}

bool AdNetwork::Fill() {
    std::lock_guard lock(S().mutex);
    return S().fill;
}

std::optional<AdInfo> AdNetwork::Showing() {
    std::lock_guard lock(S().mutex);
    if (!S().showing) return std::nullopt;
    return Describe(*S().showing, S());
}

bool AdNetwork::Watch(std::string* error) {
    std::shared_ptr<AdObject> ad;
    {
        std::lock_guard lock(S().mutex);
        if (!S().showing || S().showing->format != AdFormat::Rewarded) {
            if (error)
                *error = S().showing ? "the ad on screen is not a rewarded video" : "no ad is on screen";
            return false;
        }
        // The slot is emptied before the notices are posted, so a closed handler can already show
        // another ad. The local reference keeps the object alive for both.
        ad = std::move(S().showing);
        S().showing.reset();
    }
    // The reward is posted ahead of the close. Each job checks for destruction itself, so
    // destroying the ad first drops whichever notices have not yet run.
    Notify(ad, [](const AdListener& l) {
        if (l.earnedReward) l.earnedReward(Reward{"coins", 1});
    });
    Notify(ad, [](const AdListener& l) {
        if (l.closed) l.closed();
    });
    return true;
}

bool AdNetwork::Close(std::string* error) {
    std::shared_ptr<AdObject> ad;
    {
        std::lock_guard lock(S().mutex);
        if (!S().showing) {
            if (error) *error = "no ad is on screen";
            return false;
        }
        // Works for rewarded videos too, which then raise closed without earnedReward.
        ad = std::move(S().showing);
        S().showing.reset();
    }
    Notify(ad, [](const AdListener& l) {
        if (l.closed) l.closed();
    });
    return true;
}

std::vector<AdInfo> AdNetwork::LiveAds() {
    std::lock_guard lock(S().mutex);
    std::vector<AdInfo> out;
    for (const auto& ad : S().live)
        out.push_back(Describe(*ad, S()));
    return out;
}

int AdNetwork::LoadRequestCount(AdFormat format) {
    std::lock_guard lock(S().mutex);
    return S().loadRequests[static_cast<int>(format)];
}

std::shared_ptr<AdNetwork::AdObject> AdNetwork::Create(AdFormat format, std::string adUnitId, AdSize size,
                                                       AdPosition position, AdListener listener) {
    // Filled in without the lock, since no other thread can reach the object until it joins the
    // live list.
    auto ad = std::make_shared<AdObject>();
    ad->format = format;
    ad->adUnitId = std::move(adUnitId);
    ad->size = size;
    ad->position = position;
    ad->listener = std::move(listener);
    std::lock_guard lock(S().mutex);
    // The id is taken and the object appended under one lock, which keeps the live list in id
    // order even when threads create ads together.
    ad->id = S().nextId++;
    S().live.push_back(ad);
    return ad;
}

void AdNetwork::Load(const std::shared_ptr<AdObject>& ad) {
    // The outcome is decided now, on the caller's thread, from the device's state at the request.
    bool online = engine::Device::internetReachability() != engine::NetworkReachability::NotReachable;
    bool fill;
    {
        std::lock_guard lock(S().mutex);
        if (ad->destroyed) return;
        // Counts requests rather than successes: offline and no-fill loads are included, loads on
        // a destroyed object are not.
        ++S().loadRequests[static_cast<int>(ad->format)];
        fill = S().fill;
    }
    if (online && fill) {
        // Does not go through Notify, because the destroyed check and the loaded flag must change
        // under the same lock. The flag is set before the handler runs, so the handler can show
        // the ad at once.
        gameservices::ServiceWorker::Instance().Post([ad] {
            {
                std::lock_guard lock(S().mutex);
                if (ad->destroyed) return;
                ad->loaded = true;
            }
            if (ad->listener.loaded) ad->listener.loaded();
        });
        return;
    }
    // Being offline wins over fill: with both off, the error is NetworkError. A failure leaves the
    // loaded flag as it was.
    AdError error =
        online ? AdError{AdError::NoFill, "No fill"} : AdError{AdError::NetworkError, "Network error"};
    Notify(ad, [error](const AdListener& l) {
        if (l.failedToLoad) l.failedToLoad(error);
    });
}

bool AdNetwork::IsLoaded(const std::shared_ptr<AdObject>& ad) {
    std::lock_guard lock(S().mutex);
    return !ad->destroyed && ad->loaded;
}

bool AdNetwork::ShowFullScreen(const std::shared_ptr<AdObject>& ad) {
    {
        std::lock_guard lock(S().mutex);
        // The test and the claim of the slot share one lock, so two threads cannot both show an
        // ad. A refusal leaves the load unused for a later try.
        if (ad->destroyed || !ad->loaded || S().showing) return false;
        ad->loaded = false; // one show per load
        S().showing = ad;
    }
    Notify(ad, [](const AdListener& l) {
        if (l.opened) l.opened();
    });
    return true;
}

void AdNetwork::SetBannerVisible(const std::shared_ptr<AdObject>& ad, bool visible) {
    std::lock_guard lock(S().mutex);
    // Independent of loading: a banner hidden before its load finishes stays off screen once
    // loaded.
    ad->visible = visible;
}

bool AdNetwork::BannerOnScreen(const std::shared_ptr<AdObject>& ad) {
    std::lock_guard lock(S().mutex);
    return !ad->destroyed && ad->loaded && ad->visible;
}

void AdNetwork::Destroy(const std::shared_ptr<AdObject>& ad) {
    std::lock_guard lock(S().mutex);
    // Makes a repeat call harmless, as when an explicit Destroy is followed by the handle's
    // destructor.
    if (ad->destroyed) return;
    ad->destroyed = true;
    ad->loaded = false;
    auto& live = S().live;
    live.erase(std::remove(live.begin(), live.end(), ad), live.end());
    // An ad destroyed while on screen frees the slot without a closed notice.
    if (S().showing == ad) S().showing.reset();
}

} // namespace ads
