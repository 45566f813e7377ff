#include "figure/artist.h"

namespace figure {

void Artist::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    set_stale();
}

void Artist::set_zorder(double z) {
    if (zorder_ == z)
        return;
    zorder_ = z;
    set_stale();
}

void Artist::set_stale() {
    stale_ = true;
    if (parent_)
        parent_->set_stale();
}

}  // namespace figure
