/*
 * Renders one DescribedBundle in two forms: DescriptionText builds lines for people,
 * DescriptionJson an object for programs. Both take property names, property values, versions and
 * field kinds from the same helpers, so a change to a helper shows in both outputs. Both follow
 * the `description` and `parameters` pointers unchecked, so the caller must set them and keep
 * their targets alive during the call. The text form folds runs of equal fields into one line,
 * while the JSON form lists each field.
 */
#include "host/instance/DescriptionFormat.h"

#include "host/NumberText.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace varnel::host {
namespace {

// One row of the table that gives a property id its readable name.
struct PropertyName
{
  int32_t id;
  const char* name;
  // True when the 32-bit value is really four characters, to be shown as text instead of a number.
  bool fourCC;
};

// Searched by id, so the order of rows is free. A property without a row is still shown, under its
// number and, unless it is a stem format, with a decimal value.
constexpr PropertyName kPropertyNames[] = {
  { AAX_eProperty_ManufacturerID, "manufacturer ID", true },
  { AAX_eProperty_ProductID, "product ID", true },
  { AAX_eProperty_PlugInID_Native, "native type ID", true },
  { AAX_eProperty_PlugInID_AudioSuite, "AudioSuite type ID", true },
  { AAX_eProperty_InputStemFormat, "input stem format", false },
  { AAX_eProperty_OutputStemFormat, "output stem format", false },
  { AAX_eProperty_LatencyContribution, "latency", false },
  { AAX_eProperty_CanBypass, "can bypass", false },
  { AAX_eProperty_HybridOutputStemFormat, "hybrid output stem format", false },
  { AAX_eProperty_HybridInputStemFormat, "hybrid input stem format", false },
  { AAX_eProperty_SupportsSideChainInput, "side-chain input", false },
  { AAX_eProperty_UsesClientGUI, "uses client GUI", false },
  { AAX_eProperty_UsesTransport, "uses transport", false },
};

// Returns null for an id without a row; both callers handle that.
const PropertyName* FindProperty(int32_t id)
{
  for (const auto& p : kPropertyNames)
    if (p.id == id)
      return &p;
  return nullptr;
}

// `digits` is a minimum, padded with zeros: 1 with 8 digits gives 0x00000001, and a larger value
// widens the text instead of being cut. The longest result, 16 digits plus prefix and NUL, takes
// 19 of the 24 bytes.
std::string Hex(uint64_t value, int digits)
{
  char text[24];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// The upper 16 bits are the first number and the two low bytes the others: 0x00010203 gives 1.2.3.
std::string VersionText(uint32_t v)
{
  return std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF);
}

std::string PropertyValueText(int32_t id, int32_t value)
{
  const PropertyName* p = FindProperty(id);
  if (p && p->fourCC)
    return FourCCText(static_cast<uint32_t>(value));
  // The table has no flag for stem formats, so a new property of that sort must be added to this
  // condition as well, or it is shown as a plain decimal.
  if (id == AAX_eProperty_InputStemFormat || id == AAX_eProperty_OutputStemFormat ||
      id == AAX_eProperty_HybridInputStemFormat || id == AAX_eProperty_HybridOutputStemFormat)
    return StemFormatText(static_cast<uint32_t>(value));
  return std::to_string(value);
}

std::string PropertyNameText(int32_t id)
{
  const PropertyName* p = FindProperty(id);
  return p ? p->name : "property " + std::to_string(id);
}

const char* FieldKindText(FieldDeclaration::Kind kind)
{
  using Kind = FieldDeclaration::Kind;
  // Without a default label, a compiler that checks enum switches can point out a new Kind that
  // has no text.
  switch (kind)
  {
  case Kind::AudioIn: return "audio input";
  case Kind::AudioOut: return "audio output";
  case Kind::BufferLength: return "buffer length";
  case Kind::Clock: return "clock";
  case Kind::SideChainIn: return "side-chain input";
  case Kind::MIDINode: return "MIDI node";
  case Kind::PrivateData: return "private data";
  case Kind::DataInPort: return "data-in port";
  case Kind::Meters: return "meters";
  case Kind::AuxOutputStem: return "auxiliary output stem";
  }
  // Reached only by a value that is none of the cases above.
  return "?";
}

// The result ends in " at field N", as in "private data (64 bytes) at field 5". DescriptionText
// searches for exactly that ending when it folds a run, so the two wordings must change together.
std::string FieldText(const FieldDeclaration& f)
{
  using Kind = FieldDeclaration::Kind;
  std::string text = FieldKindText(f.kind);
  // `size` means bytes for these two kinds but a count for meters, hence the separate branch
  // without a unit below.
  if (f.kind == Kind::PrivateData || f.kind == Kind::DataInPort)
    text += " (" + std::to_string(f.size) + " bytes)";
  else if (f.kind == Kind::MIDINode)
    text += " \"" + f.name + "\" (type " + std::to_string(f.midiType) + ")";
  else if (f.kind == Kind::AuxOutputStem)
    text += " \"" + f.name + "\" " + StemFormatText(f.stemFormat);
  else if (f.kind == Kind::Meters)
    text += " (" + std::to_string(f.size) + ")";
  return text + " at field " + std::to_string(f.field);
}

// Compares what FieldText prints, apart from the field number, which differs between neighbours.
// `mask` is neither printed nor compared, so fields that differ only in it can share a line.
// Anything newly printed there belongs here too.
bool SameDeclaration(const FieldDeclaration& a, const FieldDeclaration& b)
{
  return a.kind == b.kind && a.size == b.size && a.midiType == b.midiType && a.name == b.name &&
         a.stemFormat == b.stemFormat;
}

// The code's four characters without quotes, for JSON.
std::string FourCCPlain(uint32_t code)
{
  const std::string quoted = FourCCText(code);
  // Relies on FourCCText returning six characters, a quote at each end; this keeps the middle
  // four.
  return quoted.substr(1, quoted.size() - 2);
}

// The text form prints this after the id, and the JSON form stores it as "purpose".
const char* ProcedureText(AAX_CProcPtrID id)
{
  switch (id)
  {
  case kAAX_ProcPtrID_Create_EffectParameters: return "creates the effect";
  case kAAX_ProcPtrID_Create_EffectGUI: return "creates the editor";
  default: return "unknown purpose";
  }
}

std::string Joined(const std::vector<std::string>& items)
{
  std::string out;
  for (const auto& item : items)
    out += (out.empty() ? "" : ", ") + item;
  // An empty list would otherwise leave a label with nothing after it.
  return out.empty() ? "(none)" : out;
}

// The number is printed for every category; only an exact match with the dynamics value adds a
// name.
std::string CategoryText(uint32_t category)
{
  return std::to_string(category) + (category == AAX_ePlugInCategory_Dynamics ? " (dynamics)" : "");
}

// An empty unit adds no trailing space.
std::string WithUnit(double value, const std::string& unit)
{
  return ShortestText(value) + (unit.empty() ? "" : " " + unit);
}

// "Output Gain: -20 to 20 dB, default 0 dB, continuous (ID "3")"
std::string ParameterText(const HostParameter& p)
{
  std::string text = p.name + ": ";
  // The unit follows the maximum only, so it reads as belonging to both ends of the range.
  text += p.hasRange ? ShortestText(p.minValue) + " to " + WithUnit(p.maxValue, p.unit) : std::string("range unknown");
  text += p.hasDefault ? ", default " + WithUnit(p.defaultValue, p.unit) : std::string(", default unknown");
  // A step count of zero or less is shown as continuous.
  text += p.steps > 0 ? ", " + std::to_string(p.steps) + " steps" : std::string(", continuous");
  return text + " (ID \"" + p.id + "\")";
}

} // namespace

// Takes the most significant byte first: 0x49454631 gives 'IEF1'.
std::string FourCCText(uint32_t code)
{
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    // Anything outside printable ASCII becomes '?', so the text has four characters between the
    // quotes for any code. Bytes from 0x80 up fail one of the two tests whether char is signed or
    // not.
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return text + "'";
}

std::string StemFormatText(uint32_t format)
{
  const char* name = format == AAX_eStemFormat_Mono ? "mono"
                     : format == AAX_eStemFormat_Stereo ? "stereo"
                     : format == AAX_eStemFormat_None ? "none"
                                                      : nullptr;
  // The raw value is printed in both branches, so formats that share a channel count can still be
  // told apart.
  const std::string hex = Hex(format, 8);
  if (name)
    return std::string(name) + " (" + hex + ")";
  return std::to_string(AAX_STEM_FORMAT_CHANNEL_COUNT(format)) + " channels (" + hex + ")";
}

std::string DescriptionText(const DescribedBundle& b)
{
  const Description& d = *b.description;
  std::string out;
  auto line = [&](const std::string& label, const std::string& value) {
    std::string l = label + ":";
    // Pads label and colon to 22 columns so the values line up. A longer label would be cut; the
    // longest used here, "interface version:", takes 18.
    l.resize(22, ' ');
    out += l + value + "\n";
  };
  line("bundle", b.path);
  line("binary", b.binary);
  line("interface version", Hex(d.sdkVersion, 16));
  line("effect ID", d.effectID);
  line("names", Joined(d.names));
  line("package names", Joined(d.packageNames));
  std::vector<std::string> categories;
  for (const auto c : d.categories)
    categories.push_back(CategoryText(c));
  line("category", Joined(categories));
  line("manufacturer", d.manufacturer);
  line("version", VersionText(d.packageVersion) + " (" + Hex(d.packageVersion, 8) + ")");
  for (size_t i = 0; i < d.components.size(); ++i)
  {
    const ComponentInfo& c = d.components[i];
    out += "component " + std::to_string(i) + ": " + StemFormatText(static_cast<uint32_t>(c.Property(AAX_eProperty_InputStemFormat))) +
           " -> " + StemFormatText(static_cast<uint32_t>(c.Property(AAX_eProperty_OutputStemFormat))) +
           (c.Declares(FieldDeclaration::Kind::SideChainIn) ? ", with side-chain input" : "") + "\n";
    out += "  type codes:         native " + FourCCText(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_Native))) +
           ", AudioSuite " +
           (c.HasProperty(AAX_eProperty_PlugInID_AudioSuite)
                ? FourCCText(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_AudioSuite)))
                : std::string("(none)")) +
           "\n";
    out += "  properties:\n";
    for (const auto& [id, value] : c.properties)
      out += "    " + std::to_string(id) + " " + PropertyNameText(id) + " = " + PropertyValueText(id, value) + "\n";
    out += "  fields:\n";
    // Runs of identical declarations on neighbouring fields (the unused slots) share a line.
    for (size_t f = 0; f < c.fields.size();)
    {
      // A run needs equal declarations and consecutive numbers: equal private data blocks at 4, 5,
      // 6 and 8 give one line for 4-6 and another for 8.
      size_t last = f;
      // The bounds test must come first, because the other two conditions read element last + 1.
      while (last + 1 < c.fields.size() && SameDeclaration(c.fields[last + 1], c.fields[f]) &&
             c.fields[last + 1].field == c.fields[last].field + 1)
        ++last;
      std::string text = FieldText(c.fields[f]);
      // Searches from the end, since a MIDI node or stem name earlier in the text could contain
      // the same words.
      if (last > f)
        text = text.substr(0, text.rfind(" at field ")) + " at fields " + std::to_string(c.fields[f].field) + "-" +
               std::to_string(c.fields[last].field);
      out += "    " + text + "\n";
      // The loop header has no increment; this moves on to the first field after the run.
      f = last + 1;
    }
    out += std::string("  render procedure:   ") + (c.renderProc ? "yes" : "none") + "\n";
  }
  for (const auto& p : d.procedures)
    out += "creation procedure " + std::to_string(p.id) + ": " + ProcedureText(p.id) + "\n";
  out += "parameters (name: range, default, steps; values in the unit shown):\n";
  for (const auto& p : *b.parameters)
    out += "  " + ParameterText(p) + "\n";
  return out;
}

// Builds the whole tree before writing it out, indented by two spaces and ended with a newline.
std::string DescriptionJson(const DescribedBundle& b)
{
  using Json = nlohmann::ordered_json;
  const Description& d = *b.description;
  // ordered_json keeps keys in the order they are inserted, so the sequence of assignments below
  // is the order in the output.
  Json json;
  json["bundle"] = b.path;
  json["binary"] = b.binary;
  // As text, the 64-bit value survives readers that hold numbers as doubles, which are exact only
  // up to 2^53.
  json["interfaceVersion"] = Hex(d.sdkVersion, 16);
  json["effectID"] = d.effectID;
  json["names"] = d.names;
  json["packageNames"] = d.packageNames;
  json["categories"] = d.categories;
  json["manufacturer"] = d.manufacturer;
  json["packageVersion"] = d.packageVersion;
  json["version"] = VersionText(d.packageVersion);
  // Created up front, so a bundle without components gives [] instead of lacking the key. The
  // other lists below do the same.
  json["components"] = Json::array();
  for (const auto& c : d.components)
  {
    Json component;
    component["inputStemFormat"] = static_cast<uint32_t>(c.Property(AAX_eProperty_InputStemFormat));
    component["outputStemFormat"] = static_cast<uint32_t>(c.Property(AAX_eProperty_OutputStemFormat));
    component["sideChainInput"] = c.Declares(FieldDeclaration::Kind::SideChainIn);
    component["nativeTypeID"] = FourCCPlain(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_Native)));
    // The key is left out when the property was not set, so readers must not expect it.
    if (c.HasProperty(AAX_eProperty_PlugInID_AudioSuite))
      component["audioSuiteTypeID"] = FourCCPlain(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_AudioSuite)));
    component["properties"] = Json::array();
    // A braced list whose elements are all pairs starting with a string becomes a JSON object.
    // `value` keeps the raw number next to its readable text.
    for (const auto& [id, value] : c.properties)
      component["properties"].push_back(
        { { "id", id }, { "name", PropertyNameText(id) }, { "value", value }, { "text", PropertyValueText(id, value) } });
    component["fields"] = Json::array();
    for (const auto& f : c.fields)
    {
      Json field { { "kind", FieldKindText(f.kind) }, { "field", f.field } };
      // Written only where `size` counts bytes; a meter count does not appear.
      if (f.kind == FieldDeclaration::Kind::PrivateData || f.kind == FieldDeclaration::Kind::DataInPort)
        field["size"] = f.size;
      component["fields"].push_back(std::move(field));
    }
    component["renderProcedure"] = c.renderProc != nullptr;
    json["components"].push_back(std::move(component));
  }
  json["creationProcedures"] = Json::array();
  for (const auto& p : d.procedures)
    json["creationProcedures"].push_back({ { "id", p.id }, { "purpose", ProcedureText(p.id) } });
  json["parameters"] = Json::array();
  for (const auto& p : *b.parameters)
  {
    // Values the plug-in does not give as numbers are null.
    auto number = [](bool known, double v) { return known ? Json(v) : Json(nullptr); };
    // One flag covers both ends of the range, so min and max are either both numbers or both null.
    json["parameters"].push_back({ { "id", p.id },
                                   { "name", p.name },
                                   { "min", number(p.hasRange, p.minValue) },
                                   { "max", number(p.hasRange, p.maxValue) },
                                   { "default", number(p.hasDefault, p.defaultValue) },
                                   { "unit", p.unit },
                                   { "steps", p.steps } });
  }
  // Bytes that are not UTF-8 (a plug-in's own texts) are replaced, never a failure.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace varnel::host
