// Easing curves for tweens: t in [0, 1] to eased progress.
#pragma once

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutBack, InBack, OutElastic, InOutSine };

float Evaluate(Ease ease, float t);

}  // namespace eng
