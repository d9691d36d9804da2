#pragma once
// The one application object that the figures taken through the widgets
// need, made on first use on the offscreen platform (unless another is set).

class QApplication;

namespace wavenest::bench {

QApplication& BenchApplication();

} // namespace wavenest::bench
