#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace eng {

class Texture;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// A text line rendered with a TrueType font.
class Label : public Node {
 public:
  Label();
  ~Label() override;
  // Font from the asset folder ("fonts/arial.ttf").
  static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size);
  // A font by name from the system; falls back to a font the system has.
  static std::unique_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float size);
  std::string className() const override { return "Label"; }

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setTextColor(Color4B c);
  void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
  void draw(RenderQueue& queue, const Mat4& world) override;
  Texture* texture() const { return texture_.get(); }

 private:
  void rebuild();
  std::string text_, font_;
  float size_ = 12;
  bool system_ = false;
  Color4B textColor_;
  TextHAlign h_ = TextHAlign::Left;
  TextVAlign v_ = TextVAlign::Top;
  std::unique_ptr<Texture> texture_;
  std::string fontPath_;
};

}  // namespace eng
