#pragma once

namespace qv {

class PageForm;

// Gives the log page's grid the shared pop-up menu on its callsign and remarks columns.
void installLogPagePopUp(PageForm* page);

} // namespace qv
