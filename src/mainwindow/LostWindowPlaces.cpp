/*
 * Holds the fixed table of window places and hands it out as a read-only span. Each row gives a
 * window's name, whether it is placed even when closed, its top, left, width and height, whether
 * it comes to the front, and whether its grid rows are set. Negative numbers are the
 * LostWindowPlace markers (Keep, PageBottom, PageLeft, PageWidth, EntryWidth), not twips.
 */
#include "mainwindow/LostWindowPlaces.h"

namespace qv {

namespace {

using P = LostWindowPlace;

// Row order matters: PageForm's left uses the entry window's width, and SearchPage's top, left and
// width come from the log page. LOGFORM and PageForm therefore come before SearchPage.
const LostWindowPlace kPlaces[] = {
    {"LOGFORM", true, 0, 0, 4650, 7000, false},
    // Beside the entry window, which is 4650 twips wide or what its controls need.
    {"PageForm", true, 50, P::EntryWidth, 12000, 4250, true, true},
    {"SearchPage", true, P::PageBottom, P::PageLeft, P::PageWidth, 2500, true, true},
    {"frmMapDynamic", false, 0, 3000, 4000, 4000, false},
    {"frmDXCluster", false, 0, P::EntryWidth, 9000, 10000, true},
    {"frmDXClusterD", false, 0, P::EntryWidth, 9000, 10000, true},
    {"frmBandDisplay", false, 4000, 1000, P::Keep, P::Keep, true},
    {"frmBandMatrix", false, 0, 6500, P::Keep, 7000, true},
    {"QRZForm", false, 500, 500, P::Keep, P::Keep, true},
    {"frmWinkey", false, 5000, 1000, P::Keep, P::Keep, true},
    {"frmRotator", false, 1000, 1000, 5000, P::Keep, true},
    {"frmKenwoodRigControl", false, 3500, 1000, P::Keep, P::Keep, true},
    {"frmKenwoodRigControl2", false, 4000, 1000, P::Keep, P::Keep, true},
    {"frmRigControl", false, 4500, 1000, P::Keep, P::Keep, true},
    {"frmRigControl2", false, 5000, 1000, P::Keep, P::Keep, true},
    {"frmYAESURigControl", false, 5500, 1000, P::Keep, P::Keep, true},
    {"frmYAESURigControl2", false, 4500, 1000, P::Keep, P::Keep, true},
    {"frmTenTecRigControl", false, 5000, 1000, P::Keep, P::Keep, true},
    {"frmNewYaesuRigControl", false, 5500, 1000, P::Keep, P::Keep, true},
    {"frmTelnet", false, 3000, 5500, P::Keep, P::Keep, true},
    {"frmPopDXCC", false, 2000, 2500, P::Keep, P::Keep, true},
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const LostWindowPlace> lostWindowPlaces()
{
    return kPlaces;
}

} // namespace qv
