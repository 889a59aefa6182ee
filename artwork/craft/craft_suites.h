// The craft workflows' suite bundle and the artwork readings made through it: the workflow
// selection, the document scale, children, colours and text frames.
//
// The bundle is built per craft request from the host's basic suite and acquires twelve suites
// in the order of its members, each failure thrown as "<stage> (SDK <code>)" after giving back
// those already held; the text suites and the gradient suite come on first use. It releases
// whatever it holds in the reverse of the members' order. Every method throws: host failures as "<stage> (SDK <code>)", checks with their
// own user-visible texts.
#pragma once
#include <string>
#include <vector>

#include "artwork/craft/art_snapshot.h"
#include "artwork/craft/workflow_selection.h"
#include "core/suites/suite_holder.h"
#include "sdk/ai_art_types.h"
#include "sdk/sp_basic.h"
#include "sdk/suites/ai_art.h"
#include "sdk/suites/ai_blend_style.h"
#include "sdk/suites/ai_art_style.h"
#include "sdk/suites/ai_custom_color.h"
#include "sdk/suites/ai_document.h"
#include "sdk/suites/ai_group.h"
#include "sdk/suites/ai_gradient.h"
#include "sdk/suites/ai_layer.h"
#include "sdk/suites/ai_mask.h"
#include "sdk/suites/ai_matching_art.h"
#include "sdk/suites/ai_md_memory.h"
#include "sdk/suites/ai_path.h"
#include "sdk/suites/ai_path_style.h"
#include "sdk/suites/ai_text_frame.h"
#include "sdk/suites/aiate_paint.h"
#include "sdk/suites/ate_types.h"

namespace pexa {

class TextRangeRef;

class CraftSuites {
 public:
  // Throws the stage text of the first of the twelve suites that fails, holding nothing then.
  explicit CraftSuites(const SPBasicSuite* basic);
  ~CraftSuites();
  CraftSuites(const CraftSuites&) = delete;
  CraftSuites& operator=(const CraftSuites&) = delete;

  // The current document: "读取当前文档 (SDK <code>)", or "请先打开 Illustrator 文档" when none.
  AIDocumentHandle RequireCurrentDocument() const;
  // The large-canvas scale of "AI Document Suite" 21, 20 or 19 (1.0 when the host has none of
  // them); "文档比例无效" unless finite and above 0.
  double ReadDocumentScale() const;
  // A container's children, front to back; "容器对象过多，请拆分源图层" past 20000.
  std::vector<AIArtHandle> ListChildArt(AIArtHandle container) const;

  // The selection in the host's order; "选区数据异常" for a count outside 0..200000. The host's
  // array is given back on every path.
  std::vector<WorkflowSelectionItem> SaveWorkflowSelection() const;
  // Puts the saved selection and active layer back and proves both, or throws.
  void RestoreWorkflowSelection(const std::vector<WorkflowSelectionItem>& saved, AILayerHandle savedLayer) const;

  // The host colour as a PaintColor, its identity appended to `fingerprint`; callers pass depth 0.
  void ReadPaintColor(PaintColor& out, const AIColor& color, std::string& fingerprint, int depth);
  // Whether two host colours are the same ink, for reading written traps back: four-colour values
  // exact at 0 and 1 and within 1e-7 between (each finite, 0 to 1); other kinds by fingerprint.
  [[nodiscard]] bool SameInkColor(const AIColor& a, const AIColor& b);

  // The text frame, text engine and paint suites, all eight or none: a failure part-way gives
  // back those already held.
  void AcquireTextSuites();
  // The whole text range of a text frame; "文字范围无效" for none.
  TextRangeRef ReadTextRange(AIArtHandle frame);
  // The frame's text, matrix and per-character style appended to `fingerprint`; fills the item's
  // textRuns, fontSize, fill and stroke. "单个文本框过长，请拆分后识别" past 10000 characters.
  void SnapshotTextFrame(AIArtHandle frame, ArtSnapshotItem& item, std::string& fingerprint);

  // The same reading for a snapshot: "源图层快照过大，请拆分后识别" as soon as the text
  // fingerprint grows past `byteLimit` bytes, so one frame cannot hold more than the snapshot may.
  void SnapshotTextFrame(AIArtHandle frame, ArtSnapshotItem& item, std::string& fingerprint, size_t byteLimit);
  // The path's style appended to `fingerprint` (paint and clip flags, colours, overprints, stroke
  // and dash), and given back; fills the item's paint fields when there is one. "描边虚线数据无效"
  // for a dash outside 0 to 6 values.
  AIPathStyle FingerprintPathStyle(AIArtHandle art, ArtSnapshotItem* item, std::string& fingerprint);
  // Whether a copy still has the bounds and, for paths and compound paths, the member paths of
  // the snapshot item it was made from, each value within 1e-7; throws the first difference.
  void VerifyCopyGeometry(AIArtHandle copy, const ArtSnapshotItem& item) const;

  const SPBasicSuite* Basic() const { return basic_; }
  const AIArtSuite* Art() const { return static_cast<const AIArtSuite*>(art_.Get()); }
  const AIPathSuite* Path() const { return static_cast<const AIPathSuite*>(path_.Get()); }
  const AIPathStyleSuite* PathStyle() const { return static_cast<const AIPathStyleSuite*>(pathStyle_.Get()); }
  const AIDocumentSuite* Document() const { return static_cast<const AIDocumentSuite*>(document_.Get()); }
  const AILayerSuite* Layer() const { return static_cast<const AILayerSuite*>(layer_.Get()); }
  const AIGroupSuite* Group() const { return static_cast<const AIGroupSuite*>(group_.Get()); }
  const AIBlendStyleSuite* BlendStyle() const { return static_cast<const AIBlendStyleSuite*>(blendStyle_.Get()); }
  const AIMaskSuite* Mask() const { return static_cast<const AIMaskSuite*>(mask_.Get()); }
  const AIArtStyleSuite* ArtStyle() const { return static_cast<const AIArtStyleSuite*>(artStyle_.Get()); }
  const AICustomColorSuite* CustomColor() const {
    return static_cast<const AICustomColorSuite*>(customColor_.Get());
  }
  // The gradient suite, acquired on first use as the colour reader acquires it; throws
  // "获取渐变接口 (SDK <code>)".
  const AIGradientSuite* Gradient();
  const AIMatchingArtSuite* Matching() const { return static_cast<const AIMatchingArtSuite*>(matching_.Get()); }
  const AIMdMemorySuite* Memory() const { return static_cast<const AIMdMemorySuite*>(memory_.Get()); }
  // Filled by AcquireTextSuites.
  const AITextFrameSuite* TextFrame() const { return static_cast<const AITextFrameSuite*>(textFrame_.Get()); }
  const AIATEPaintSuite* AtePaint() const { return static_cast<const AIATEPaintSuite*>(atePaint_.Get()); }

 private:
  void ReleaseTextSuites();
  // Every holder that holds a suite, in the reverse of the members' order.
  void ReleaseAll();

  const SPBasicSuite* basic_;
  // In the host-context table's order: the constructor acquires the twelve marked "built", the
  // text access the eight text ones together, the colour reader the gradient; ReleaseAll gives
  // them back last first.
  ArtSuiteHolder art_;                  // built
  CraftPathSuiteHolder path_;           // built
  PathStyleSuiteHolder pathStyle_;      // built
  CraftDocumentSuiteHolder document_;   // built
  SuiteHolder layer_;                   // built
  SuiteHolder group_;                   // built
  SuiteHolder blendStyle_;              // built
  SuiteHolder mask_;                    // built
  SuiteHolder artStyle_;                // built
  SuiteHolder textFrame_;
  SuiteHolder atePaint_;
  SuiteHolder customColor_;             // built
  GradientSuiteHolder gradient_;
  SuiteHolder matching_;                // built
  SuiteHolder memory_;                  // built
  // The six text engine suites, published for the wrappers.
  SuiteHolder textRange_;
  SuiteHolder charFeatures_;
  SuiteHolder applicationPaint_;
  SuiteHolder font_;
  SuiteHolder ateTextFrame_;
  SuiteHolder story_;
};

}  // namespace pexa
