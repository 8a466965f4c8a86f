// Which events the page listens to. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace qm::shell {

class EventListeners {
public:
    std::uint64_t add(const std::string& event) {
        auto id = ++last_id_;
        ids_[event].insert(id);
        return id;
    }
    void remove(const std::string& event, std::uint64_t id) {
        auto found = ids_.find(event);
        if (found == ids_.end()) return;
        found->second.erase(id);
        if (found->second.empty()) ids_.erase(found);
    }
    bool any_for(std::string_view event) const { return ids_.find(event) != ids_.end(); }
    // A new document starts without listeners; the old one's are gone with it.
    void clear() { ids_.clear(); }

private:
    std::uint64_t last_id_ = 0;
    std::map<std::string, std::set<std::uint64_t>, std::less<>> ids_;
};

}  // namespace qm::shell
