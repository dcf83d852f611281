#ifndef RINGCONF_MODEL_PUCKERING_H
#define RINGCONF_MODEL_PUCKERING_H

// Cremer-Pople puckering parameters of a ring (J. Am. Chem. Soc. 97, 1354,
// 1975); distances in Angstrom, angles in degrees. Five-rings have no q3
// and no theta (NaN). See analysers/puckering.h for the definitions.
struct Puckering {
    double q2;
    double phi2;
    double q3;
    double Q;
    double theta;
    double phi;
    double max_dev;
};

#endif
