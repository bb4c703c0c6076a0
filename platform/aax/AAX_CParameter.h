#pragma once
// One host parameter: identifier, name, the normalised value the host last set, and the
// taper that converts between normalised values and texts in the parameter's own units.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;
  // Display text with its label.
  virtual std::string ValueToString(double normalized) const = 0;
  // Reads a plain value (a trailing label is ignored); false when the text holds no number.
  virtual bool StringToValue(const char* text, double& normalized) const = 0;
  // Distinct values of a stepped parameter; 0 for a continuous one.
  virtual int32_t NumberOfSteps() const = 0;
};

// Two states: below 0.5 "Off", else "On"; reads "on"/"off" or a number (non-zero is on).
class AAX_CSwitchTaperDelegate : public AAX_ITaperDelegate
{
public:
  std::string ValueToString(double normalized) const override;
  bool StringToValue(const char* text, double& normalized) const override;
  int32_t NumberOfSteps() const override { return 2; }
};

class AAX_CParameter
{
public:
  AAX_CParameter(std::string id, std::string name, double defaultNormalized, std::unique_ptr<AAX_ITaperDelegate> taper);

  const std::string& Identifier() const { return mID; }
  const std::string& Name() const { return mName; }
  double GetNormalizedValue() const { return mValue.load(std::memory_order_relaxed); }
  // Clamps to 0..1; a non-finite value is refused (returns false) and changes nothing.
  bool SetNormalizedValue(double normalized);
  double GetDefaultNormalizedValue() const { return mDefault; }
  const AAX_ITaperDelegate& Taper() const { return *mTaper; }

  static double ClampNormalized(double normalized);

private:
  std::string mID;
  std::string mName;
  double mDefault;
  std::atomic<double> mValue;
  std::unique_ptr<AAX_ITaperDelegate> mTaper;
};
