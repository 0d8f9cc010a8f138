/*
 * Deletes every image handle recorded through AutoDelete, at destruction or on request, then
 * forgets them.
 */
#include "display/auto_deleter.h"

#include "kit/kit.h"

namespace Kel {

IHasAutoDeleter::~IHasAutoDeleter() { ReleaseAutoDeleted(); }

void IHasAutoDeleter::ReleaseAutoDeleted() {
    for (int handle : autoDelete_) kit::DeleteImage(handle);
    autoDelete_.clear();
}

}  // namespace Kel
