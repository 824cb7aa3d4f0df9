// The bar chart's share of one node's log, gathered while the log is read
// for its new calls: every call block whose header line carries a readable
// date, as the log holds them after trimming. Trimming drops the calls before
// the first one dated on or after its cutoff and keeps everything from there
// on, so the chart leaves out exactly those.
#pragma once

#include "common/stamp.h"
#include "generator/activity/scan/call_chart.h"

namespace vornix::activity {

class KeptCallsChart {
 public:
  // cutoff is the trimming's cutoff stamp (CutoffStamp), 0 when the log is
  // not trimmed.
  KeptCallsChart(const DateTime& runDate, PackedStamp cutoff)
      : chart_(EmptyChart(runDate)), cutoff_(cutoff), keeping_(cutoff == 0) {}

  // The stamp of a call block's header line (0 when it cannot be read), one
  // block after the other in log order.
  void Header(PackedStamp stamp) {
    if (!keeping_) {
      if (StampBefore(stamp, cutoff_)) return;
      keeping_ = true;
    }
    chart_.Add(stamp);
  }

  const CallChart& chart() const { return chart_; }

 private:
  CallChart chart_;
  PackedStamp cutoff_;
  bool keeping_;  // trimming keeps this block and every later one
};

}  // namespace vornix::activity
