// The 322 x 482 stage as the main window shows it at 1x (no hands, no
// colours), drawn from the animator's last frame, for checks on its pixels.
// The picture stays valid until the next call on the same thread.
#pragma once

#include "animator/core/Animator.h"
#include "animator/core/Pictures.h"
#include "animator/core/Renderer.h"

namespace dcd {

inline const Bitmap& StageOf(const Animator& u) {
    static thread_local StageRenderer renderer;
    return renderer.Render(u, StageWidth, StageRows, false);
}

}  // namespace dcd
