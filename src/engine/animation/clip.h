#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace engine {

class Value;

/// Numbers the bone names that a set of clips moves, so that playing them needs no look-up by name.
class TrackNames {
public:
    /// Not a bone: the track that moves the animated object itself.
    static constexpr int kTravel = 0;

    int Add(const std::string& name);
    /// -1 for a bone that no clip moves.
    int Find(const std::string& name) const;

private:
    std::vector<std::string> names_{"travel"};
};

/// Whole poses at given times, eased from one to the next.
class Clip {
public:
    /// Turns stay in degrees until they are used, so that a clip can spin a bone further than half way round.
    struct Sample {
        Vec3 move;
        Vec3 turn;
        Vec3 scale = Vec3::One();
    };
    /// A point in time, as the way from one key to the next.
    struct Moment {
        int key = 0;
        float share = 0;
    };

    /// Reads a list of keys. A `length` beyond the last key leads back to the first pose.
    static Clip Read(const Value& keys, float length, TrackNames& names);

    float Length() const { return keys_.back().time; }
    bool Moves(int track) const { return track >= 0 && track < std::ssize(tracks_) && !tracks_[track].empty(); }
    /// Holds the last pose after the end.
    Moment At(float time) const;
    Sample SampleTrack(int track, Moment moment) const;

private:
    struct Key {
        float time = 0;
        /// Of the way into this key.
        Ease ease = Ease::InOutSine;
    };

    void ReadKey(const Value& key, TrackNames& names);
    /// Adds a key that starts as a copy of key `like`, or at rest for -1.
    void AddKey(Key key, int like);
    void SetChannel(int track, const std::string& channel, const Value& value, bool mirrored);

    std::vector<Key> keys_{Key{}};
    /// By track, then by key. Empty for a track that this clip leaves at rest.
    std::vector<std::vector<Sample>> tracks_;
};

}  // namespace engine
