// The settings store of libConfigs.so: section / key / value settings kept in an XML file.
//
// The interface is plain C++: texts are UTF-8 std::string, no Qt types cross it. Objects are made
// only through the exported factory, by class identifier or programmatic identifier:
//
//   auto store = Configs::CreateObject(Configs::kClassId);      // or "Plexset10.cPlexsets"
//   store->FileName("/path/Setting.xml");
//   std::string v = store->GetSetting("IPConfig", "IP", "127.0.0.1");
//
// Every member but FileName re-raises a failure as Configs::Error with the same number, the
// member's name as source and "<description>\r\n<member>" as description. FileName raises its
// own failures unchanged.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(CONFIGS_BUILDING)
#define CONFIGS_API __attribute__((visibility("default")))
#else
#define CONFIGS_API
#endif

namespace Configs {

inline constexpr const char *kClassId = "{C0853B23-3D7F-4C46-BBCA-04A7091934CF}";
inline constexpr const char *kProgId = "Plexset10.cPlexsets";
inline constexpr const char *kInterfaceId = "{38F4C455-AEC8-43BE-A5DC-D9B296E7E09E}";
inline constexpr const char *kTypeLibId = "{E7B92AF3-28C8-4E00-863E-7FBF8958849D}";

// The settings library's error numbers.
enum ErrorNumber : int {
    ErrInvalidCall = 5,          // a value an XML 1.0 file cannot hold, and similar misuse
    ErrObjectNotSet = 91,        // no root node to start from (the skeleton could not be written)
    ErrPermissionDenied = 70,    // file exists but cannot be read, or cannot be replaced
    ErrPathNotFound = 76,        // folder missing
    ErrFileAccess = 75,          // any other failure to read or write the file
    ErrNoSectionList = 440,      // a new section is needed but the document has no SECTIONLIST
};

class CONFIGS_API Error : public std::runtime_error {
public:
    Error(int number, std::string source, std::string description);
    int number() const noexcept { return number_; }
    const std::string &source() const noexcept { return source_; }
    const std::string &description() const noexcept { return description_; }

private:
    int number_;
    std::string source_;
    std::string description_;
};

// The default interface of the class (members in their table order).
class CONFIGS_API _cPlexsets {
public:
    virtual ~_cPlexsets();

    virtual void Sync() = 0;
    // bSkipSave is only read here; the call never changes the caller's value.
    virtual bool DeleteSetting(const std::string &sSection, const std::string &sKeyName,
                               bool bSkipSave = false) = 0;
    virtual bool SaveSetting(const std::string &sSection, const std::string &sKeyName,
                             const std::string &sValue, bool bSkipSave = false) = 0;
    virtual std::string GetSetting(const std::string &sSection, const std::string &sKeyName,
                                   const std::string &sDefaultValue = std::string()) = 0;
    // Returns the number of keys; on success both arrays run from 0 to result - 1 (one empty
    // element each when the section has no keys). A missing section leaves them untouched.
    virtual short GetSection(const std::string &sSection, std::vector<std::string> &sKeyArray,
                             std::vector<std::string> &sValueArray) = 0;
    // Returns whether a section was removed.
    virtual bool DeleteSection(const std::string &sSection, bool bSkipSave = false) = 0;
    virtual void FileName(const std::string &path) = 0;
    virtual std::string FileName() const = 0;
    virtual bool ConvertINIToXML(std::string &sINIFile, std::string &sXMLFile) = 0;
};

// Creates a new object of the class named by its class identifier (braces included, any letter
// case) or its programmatic identifier. An unknown identifier gives no object (nullptr).
CONFIGS_API std::unique_ptr<_cPlexsets> CreateObject(const std::string &classOrProgId);

// The library's version text, "1.0.0.2".
CONFIGS_API const char *Version();

} // namespace Configs
