// Time and heap allocations of laying out the game's texts: a wrapped paragraph of the consent
// dialog in English, Russian and Chinese with links, laid out again each frame once its glyphs
// are in the atlas (allocations per layout must be zero), the link hit test, and the first-use
// cost of rasterising glyphs into a fresh atlas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"
#include "support/AllocationCounter.h"

namespace {

const std::string kParagraph =
    "Before you play, please read our <link=https://example.com/privacy>Privacy Policy</link> "
    "and <link=https://example.com/terms>Terms of Service</link>. "
    "Перед игрой прочитайте <link=https://example.com/privacy>политику конфиденциальности</link>. "
    "开始游戏前，请阅读<link=https://example.com/privacy>隐私政策</link>和"
    "<link=https://example.com/terms>用户协议</link>。我们会保护您的个人信息。";

engine::Font& SharedFont() {
  static const std::shared_ptr<engine::Font> font = engine::Font::FindSystem();
  return *font;
}

engine::TextSettings ParagraphSettings() {
  engine::TextSettings settings;
  settings.pixelSize = 40;
  settings.box = {900.0f, 1200.0f};
  settings.wrap = true;
  settings.horizontal = engine::HorizontalAlign::Center;
  settings.vertical = engine::VerticalAlign::Middle;
  return settings;
}

void BM_LayoutCachedParagraph(benchmark::State& state) {
  engine::GlyphAtlas atlas;
  engine::TextLayout layout;
  const engine::TextSettings settings = ParagraphSettings();
  layout.Layout(SharedFont(), atlas, kParagraph, settings);
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    layout.Layout(SharedFont(), atlas, kParagraph, settings);
    benchmark::DoNotOptimize(layout.quads().data());
  }
  state.counters["allocations_per_layout"] =
      static_cast<double>(bench::AllocationCount() - before) /
      static_cast<double>(state.iterations());
  state.counters["glyphs"] = static_cast<double>(layout.quads().size());
  state.counters["lines"] = static_cast<double>(layout.lineCount());
}
BENCHMARK(BM_LayoutCachedParagraph);

void BM_FindLink(benchmark::State& state) {
  engine::GlyphAtlas atlas;
  engine::TextLayout layout;
  layout.Layout(SharedFont(), atlas, kParagraph, ParagraphSettings());
  const engine::Rect block = layout.block();
  float t = 0.0f;
  for (auto _ : state) {
    t = t > 1.0f ? 0.0f : t + 0.013f;
    benchmark::DoNotOptimize(layout.FindLink(block.min + t * block.size()));
  }
}
BENCHMARK(BM_FindLink);

// Every glyph of the paragraph rasterised into an empty atlas: the cost of a text's first frame.
void BM_RasterizeParagraphIntoNewAtlas(benchmark::State& state) {
  engine::TextLayout layout;
  const engine::TextSettings settings = ParagraphSettings();
  for (auto _ : state) {
    engine::GlyphAtlas atlas;
    layout.Layout(SharedFont(), atlas, kParagraph, settings);
    benchmark::DoNotOptimize(atlas.page(0).pixels.data());
  }
}
BENCHMARK(BM_RasterizeParagraphIntoNewAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
