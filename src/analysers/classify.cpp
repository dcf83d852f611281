#include "analysers/classify.h"

#include "analysers/benzene.h"
#include "analysers/cyclohexane.h"
#include "analysers/cyclopentane.h"

Conformation classify_ring(Ring_type type, const Point_3D* ring) {
    switch (type) {
        case Ring_type::cyclohexane:
            return Cyclohexane(ring).conformation();
        case Ring_type::cyclopentane:
            return Cyclopentane(ring).conformation();
        case Ring_type::benzene:
            return Benzene(ring).conformation();
    }
    return Conformation::undefined;
}
