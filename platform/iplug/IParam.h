#pragma once
// One plug-in parameter: range, step, shape, name, label and display texts, and its value as
// one atomic double that any thread may read or write without a lock.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wdl/wdlstring.h"

namespace iplug {

class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  // Only the default is used: values carry no unit semantics.
  enum EParamUnit
  {
    kUnitCustom = 21
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1,
    kFlagStepped = 2
  };

  using DisplayFunc = std::function<void(double value, WDL_String& display)>;

  // Maps a normalised position 0..1 to a value in the parameter's range and back.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
  };

  // value = min + (max - min) * n^shape
  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double shape) : mShape(shape) {}
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;

    double mShape;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = kFlagsNone, const char* group = "",
                  const Shape& shape = ShapeLinear{}, EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = kFlagsNone, const char* group = "");

  // Appends one (value, text) pair; the text replaces the number when the value matches exactly.
  void SetDisplayText(double value, const char* text);

  // Stepped parameters round to whole steps, then every value is clamped to the range.
  // A NaN becomes the default, so no stored value is ever NaN.
  double Constrain(double value) const;
  double ToNormalized(double value) const;   // clamped to 0..1
  double FromNormalized(double normalized) const; // not constrained

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  int Int() const { return static_cast<int>(Value()); }
  bool Bool() const { return Value() >= 0.5; }
  double GetNormalized() const { return ToNormalized(Value()); }
  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  // The value's text: a display text when one matches (and is wanted), else the display
  // function's text, else the number with the precision that the step implies.
  void GetDisplay(WDL_String& display, bool withDisplayText = true) const;
  void GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText = true) const;
  // As GetDisplay, followed by a space and the label unless a display text was shown.
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const;
  // The display text for exactly this value, or null.
  const char* GetDisplayText(double value) const;
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }

  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int GetFlags() const { return mFlags; }
  bool Stepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  const Shape& GetShape() const { return *mShape; }

private:
  struct DisplayText
  {
    double value;
    std::string text;
  };

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  int mFlags = kFlagsNone;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::atomic<double> mValue{0.0};
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunc;
  std::vector<DisplayText> mDisplayTexts;
};

} // namespace iplug
