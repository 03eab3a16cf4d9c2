#include "game/voxel/FragmentJob.h"

namespace Shardwell {

void FragmentJob::Execute(int index) {
    const int n = outputIndex.Length();
    if (n <= 0) return;
    if (index == 0) {
        outputIndex[0] = 0;
        return;
    }
    float d = (positions[index] - targetPoint).SqrMagnitude();
    for (int p = 0; p < n; ++p) {
        int j = outputIndex[p];
        if (j == -1) {
            outputIndex[p] = index;
            return;
        }
        if (d < (positions[j] - targetPoint).SqrMagnitude()) {
            // Shift the rest one place back until the first empty place; the last entry drops out.
            int carry = index;
            for (int q = p; q < n; ++q) {
                int next = outputIndex[q];
                outputIndex[q] = carry;
                if (next == -1) break;
                carry = next;
            }
            return;
        }
    }
}

}  // namespace Shardwell
