// The capability that scenes and sprite sets share: each releases the images
// it loaded when it is destroyed.
#pragma once

#include <vector>

namespace Kel {

// Owns a list of kit image handles, released when the owner is destroyed.
class IHasAutoDeleter {
public:
    virtual ~IHasAutoDeleter();
    void AutoDelete(int imageHandle) { autoDelete_.push_back(imageHandle); }
    const std::vector<int>& autoDeleteList() const { return autoDelete_; }

protected:
    void ReleaseAutoDeleted();

private:
    std::vector<int> autoDelete_;
};

}  // namespace Kel
