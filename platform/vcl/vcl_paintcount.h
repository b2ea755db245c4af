// A count of the widgets' paint events, for the benchmarks that measure how much a window repaints.
// Off unless ORVI_PAINT_COUNT names a file: then every paint event of every widget is counted, and
// each SIGUSR1 appends the count so far to that file as one decimal line.
#pragma once

class QCoreApplication;

namespace vcl {

// Installs the count on `app` when ORVI_PAINT_COUNT is set and its file can be opened (created
// empty, so its presence tells that the count runs); does nothing otherwise. Call once.
void CountPaintsIfAsked(QCoreApplication& app);

}  // namespace vcl
