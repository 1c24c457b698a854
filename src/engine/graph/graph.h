#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/graph/graph_action.h"

namespace engine {

/// A state machine written in content; docs/graphs.md tells the format. A `GraphRunner` plays it.
class Graph : public Asset {
public:
    struct State {
        std::string name;
        std::vector<Polymorphic<GraphAction>> actions;
        /// Whether the actions all start on entry, or each when the one before has finished.
        bool together = false;
        /// Where the graph goes when every action has finished. With none it ends.
        std::optional<std::size_t> next;
        std::map<std::string, std::size_t> transitions;
    };

    void ReadFrom(const Value& value, ReadContext& context);

    /// The first is the start state.
    const std::vector<State>& States() const { return states_; }
    const std::map<std::string, GraphValue>& InitialValues() const { return initialValues_; }

private:
    std::vector<State> states_;
    std::map<std::string, GraphValue> initialValues_;
};

}  // namespace engine
