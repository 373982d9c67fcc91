// The easing curves.
#include "engine/tween/Easing.h"

#include <cmath>

namespace eng {

// Maps progress t to an eased value with one closed formula per curve, without clamping t. The
// curves run from 0 to 1, but OutBack, InBack and OutElastic leave that range on the way: OutBack
// peaks near 1.1 at about t = 0.58.
float Evaluate(Ease ease, float t) {
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((back + 1.0f) * u + back) + 1.0f;
        }
        case Ease::InBack: return t * t * ((back + 1.0f) * t - back);
        case Ease::OutElastic: {
            // The formula alone would give about 1.0005 at t = 1, so the ends bypass it.
            if (t <= 0.0f || t >= 1.0f) return t;
            constexpr float period = 0.3f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * (2.0f * 3.14159265f) / period) + 1.0f;
        }
        case Ease::InOutSine: return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    }
    return t;
}

}  // namespace eng
