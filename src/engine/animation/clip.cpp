/*
 * Turns written keys into tracks of samples and reads poses back from them. `Read` adds the keys
 * in order of time, and each key fills in the channels it names. Playing takes two steps: `At`
 * turns a time into a key and an eased share of the way to the next, and `SampleTrack` applies
 * that to one track. A track that is not empty holds exactly one sample for each key.
 */
#include "engine/animation/clip.h"

#include <algorithm>

#include "engine/data/fields.h"

namespace engine {

int TrackNames::Add(const std::string& name) {
    if (Find(name) < 0) names_.push_back(name);
    return Find(name);
}

int TrackNames::Find(const std::string& name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
}

Clip Clip::Read(const Value& keys, float length, TrackNames& names) {
    Clip clip;
    if (!keys.IsNull()) {
        for (const Value& key : keys.AsList()) clip.ReadKey(key, names);
    }
    if (length > 0 && length < clip.Length()) keys.Fail("the last key comes after the clip's length");
    // With a last key at 1 and a length of 1.5, the final half second leads back to the first
    // pose, so that a loop closes without a jump.
    if (length > clip.Length()) clip.AddKey({length}, 0);
    return clip;
}

void Clip::ReadKey(const Value& key, TrackNames& names) {
    Key timing{key.At("t").AsFloat()};
    if (const Value* ease = key.Find("ease")) timing.ease = FromValue<Ease>(*ease);
    // A clip is born with a key at 0, so a written key at 0 fills that one in instead of adding
    // another.
    const bool isOpening = timing.time == 0 && keys_.size() == 1;
    if (!isOpening && timing.time <= Length()) key.Fail("each key must come later than the one before");
    const Value* hold = key.Find("hold");
    // With `hold`, bones that this key does not name keep the previous key's pose; otherwise they
    // return to rest.
    if (!isOpening) AddKey(timing, hold && hold->AsBool() ? static_cast<int>(keys_.size()) - 1 : -1);

    for (const auto& [name, value] : key.AsMap()) {
        if (name == "t" || name == "ease" || name == "hold") continue;
        // "arm.move" moves the bone "arm", and plain "arm" turns it. A name without a side also
        // sets "armR" and "armL", the latter mirrored.
        const std::size_t dot = name.find('.');
        const std::string bone = name.substr(0, dot);
        const std::string channel = dot == std::string::npos ? "turn" : name.substr(dot + 1);
        SetChannel(names.Add(bone), channel, value, /*mirrored=*/bone.ends_with('L'));
        if (bone.ends_with('R') || bone.ends_with('L')) continue;
        SetChannel(names.Add(bone + 'R'), channel, value, /*mirrored=*/false);
        SetChannel(names.Add(bone + 'L'), channel, value, /*mirrored=*/true);
    }
}

void Clip::AddKey(Key key, int like) {
    keys_.push_back(key);
    for (int track = 0; track < std::ssize(tracks_); ++track) {
        std::vector<Sample>& samples = tracks_[track];
        if (samples.empty()) continue;
        // Ground that has been covered stays covered.
        samples.push_back(track == TrackNames::kTravel ? samples.back() : like < 0 ? Sample{} : samples[like]);
    }
}

void Clip::SetChannel(int track, const std::string& channel, const Value& value, bool mirrored) {
    if (track >= std::ssize(tracks_)) tracks_.resize(track + 1);
    // A track first named at the fourth key gets three samples at rest for the keys before it.
    tracks_[track].resize(keys_.size());
    Sample& sample = tracks_[track].back();
    const Vec3 amount = FromValue<Vec3>(value);
    const float side = mirrored ? -1 : 1;
    if (channel == "turn") {
        // Mirrored across the x axis: a turn of (10, 20, 30) becomes (10, -20, -30), and a move of
        // (1, 2, 3) becomes (-1, 2, 3).
        sample.turn = Scale(amount, {1, side, side});
    } else if (channel == "move") {
        sample.move = Scale(amount, {side, 1, 1});
    } else if (channel == "scale") {
        sample.scale = amount;
    } else {
        value.Fail("a bone has no '" + channel + "'; " + Suggest(channel, {"turn", "move", "scale"}));
    }
}

Clip::Moment Clip::At(float time) const {
    int key = 0;
    while (key + 1 < std::ssize(keys_) && keys_[key + 1].time <= time) ++key;
    if (key + 1 == std::ssize(keys_)) return {key, 0};
    return {key, Evaluate(keys_[key + 1].ease, InverseLerp(keys_[key].time, keys_[key + 1].time, time))};
}

Clip::Sample Clip::SampleTrack(int track, Moment moment) const {
    if (!Moves(track)) return {};
    const Sample& from = tracks_[track][moment.key];
    // Also keeps the last key, whose share is 0, from reading a sample past the end.
    if (moment.share == 0) return from;
    const Sample& to = tracks_[track][moment.key + 1];
    return {Lerp(from.move, to.move, moment.share), Lerp(from.turn, to.turn, moment.share),
            Lerp(from.scale, to.scale, moment.share)};
}

}  // namespace engine
