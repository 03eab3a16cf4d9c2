/*
 * Maps each ad format to its short reported name, with UNKNOWN for a value outside the
 * enumeration.
 */
#include "sdk/ads/AdTypes.h"

namespace sdk {

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::MediumRectangle:
            return "MREC";
    }
    return "UNKNOWN";
}

}  // namespace sdk
