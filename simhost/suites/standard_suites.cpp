// The suites the simulated host offers; each lives in its own file.
#include "simhost/host.h"

namespace simhost {

void InstallBlocksSuite(Host& host);
void InstallUnicodeStringSuites(Host& host);
void InstallPluginsSuite(Host& host);
void InstallAppContextSuite(Host& host);
void InstallArtSuite(Host& host);
void InstallArtStyleParserSuite(Host& host);
void InstallArtboardSuite(Host& host);
void InstallDictionarySuite(Host& host);
void InstallDocumentSuite(Host& host);
void InstallDocumentViewSuite(Host& host);
void InstallGradientSuite(Host& host);
void InstallPathSuite(Host& host);
void InstallPathStyleSuite(Host& host);
void InstallPlacedSuite(Host& host);
void InstallRasterizeSuite(Host& host);
void InstallUndoSuite(Host& host);
void InstallToolSuite(Host& host);
void InstallAnnotatorDrawerSuite(Host& host);
void InstallDocumentListSuite(Host& host);
void InstallTimerSuite(Host& host);
void InstallNotifierSuite(Host& host);
void InstallFoldersSuite(Host& host);
void InstallFilePathSuite(Host& host);
void InstallMenuSuite(Host& host);
void InstallATEStorySuite(Host& host);
void InstallATETextRangeSuite(Host& host);
void InstallATETextRangesSuite(Host& host);
void InstallATETextFrameSuite(Host& host);
void InstallATECharFeaturesSuite(Host& host);
void InstallATEParaFeaturesSuite(Host& host);
void InstallATEFontSuite(Host& host);
void InstallFontSuite(Host& host);
void InstallATEApplicationPaintSuite(Host& host);
void InstallAIATEPaintSuite(Host& host);
void InstallATETextFramesIteratorSuite(Host& host);
void InstallATETextLinesIteratorSuite(Host& host);
void InstallTextFrameSuite(Host& host);
void InstallRasterSuite(Host& host);
void InstallArtSetSuite(Host& host);
void InstallArtConverterSuite(Host& host);
void InstallExpandSuite(Host& host);
void InstallControlBarSuite(Host& host);
void InstallUiThemeSuite(Host& host);
void InstallPreferenceSuite(Host& host);
void InstallAnnotatorSuite(Host& host);
void InstallHitTestSuite(Host& host);
void InstallLayerSuite(Host& host);
void InstallGroupSuite(Host& host);
void InstallMatchingArtSuite(Host& host);
void InstallPluginGroupSuite(Host& host);
void InstallMdMemorySuite(Host& host);
void InstallMaskSuite(Host& host);
void InstallTransformArtSuite(Host& host);
void InstallHardSoftSuite(Host& host);
void InstallIsolationModeSuite(Host& host);
void InstallCustomColorSuite(Host& host);
void InstallBlendStyleSuite(Host& host);
void InstallArtStyleSuite(Host& host);
void InstallTagSuite(Host& host);
#ifndef _WIN32
void InstallColorConversionSuite(Host& host);
#endif

void InstallStandardSuites(Host& host) {
  InstallBlocksSuite(host);
  InstallUnicodeStringSuites(host);
  InstallPluginsSuite(host);
  InstallAppContextSuite(host);
  InstallArtSuite(host);
  InstallArtStyleParserSuite(host);
  InstallArtboardSuite(host);
  InstallDictionarySuite(host);
  InstallDocumentSuite(host);
  InstallDocumentViewSuite(host);
  InstallGradientSuite(host);
  InstallPathSuite(host);
  InstallPathStyleSuite(host);
  InstallUndoSuite(host);
  InstallToolSuite(host);
  InstallAnnotatorDrawerSuite(host);
  InstallDocumentListSuite(host);
  InstallTimerSuite(host);
  InstallNotifierSuite(host);
  InstallFoldersSuite(host);
  InstallFilePathSuite(host);
  InstallMenuSuite(host);
  InstallControlBarSuite(host);
  InstallUiThemeSuite(host);
  InstallLayerSuite(host);
  InstallGroupSuite(host);
  InstallMatchingArtSuite(host);
  InstallPluginGroupSuite(host);
  InstallMdMemorySuite(host);
  InstallMaskSuite(host);
  InstallTransformArtSuite(host);
  InstallHardSoftSuite(host);
  InstallIsolationModeSuite(host);
  InstallCustomColorSuite(host);
  InstallBlendStyleSuite(host);
  InstallArtStyleSuite(host);
  InstallPreferenceSuite(host);
  InstallAnnotatorSuite(host);
  InstallHitTestSuite(host);
  InstallTagSuite(host);
#ifndef _WIN32
  // Text, rasterising, outlining and colour conversion need the Linux text engine, renderer and
  // colour management.
  InstallATEStorySuite(host);
  InstallATETextRangeSuite(host);
  InstallATETextRangesSuite(host);
  InstallATETextFrameSuite(host);
  InstallATECharFeaturesSuite(host);
  InstallATEParaFeaturesSuite(host);
  InstallATEFontSuite(host);
  InstallFontSuite(host);
  InstallATEApplicationPaintSuite(host);
  InstallAIATEPaintSuite(host);
  InstallATETextFramesIteratorSuite(host);
  InstallATETextLinesIteratorSuite(host);
  InstallTextFrameSuite(host);
  InstallArtSetSuite(host);
  InstallArtConverterSuite(host);
  InstallExpandSuite(host);
  InstallPlacedSuite(host);
  InstallRasterizeSuite(host);
  InstallColorConversionSuite(host);
#endif
  InstallRasterSuite(host);
}

}  // namespace simhost
