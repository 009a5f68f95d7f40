#include "platform/linux/dictation/acoustic_models.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr int kChinese = 0;
constexpr char kDefaultModel[] = "en-us";

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool startsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

// The first file of the folder with one of the endings, a file named after
// the model preferred; phone-loop language models are not for dictation.
std::string pickFile(const std::string& folder, const std::string& model,
                     const std::vector<std::string>& endings) {
  for (const std::string& ending : endings) {
    const std::string own = folder + "/" + model + ending;
    if (isFile(own)) return own;
  }
  for (const std::string& ending : endings) {
    for (const std::string& name : entries(folder)) {
      if (!endsWith(name, ending) || name.find("-phone") != std::string::npos) continue;
      if (isFile(folder + "/" + name)) return folder + "/" + name;
    }
  }
  return {};
}

bool loadModel(const std::string& folder, const std::string& name, AcousticModel& model) {
  model.name = name;
  model.hmm.clear();
  const std::string own = folder + "/" + name;
  if (isFile(own + "/mdef")) model.hmm = own;
  for (const std::string& entry : entries(folder)) {
    if (!model.hmm.empty()) break;
    if (isFile(folder + "/" + entry + "/mdef")) model.hmm = folder + "/" + entry;
  }
  model.lm = pickFile(folder, name, {".lm.bin", ".lm.DMP", ".lm.dmp", ".lm", ".DMP"});
  model.dict = pickFile(folder, name, {".dict", ".dic"});
  return !model.hmm.empty() && !model.lm.empty() && !model.dict.empty();
}

bool isMandarin(const std::string& name) {
  const std::string n = lowered(name);
  return startsWith(n, "zh") || startsWith(n, "cmn") || n.find("mandarin") != std::string::npos;
}

const AcousticModel* findFirst(const std::vector<AcousticModel>& models,
                               bool (*fits)(const std::string&)) {
  for (const AcousticModel& model : models) {
    if (fits(model.name)) return &model;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> defaultModelRoots() {
  return {QIDUO_POCKETSPHINX_MODELDIR, "/usr/local/share/pocketsphinx/model"};
}

std::vector<AcousticModel> installedModels(const std::vector<std::string>& roots) {
  std::vector<AcousticModel> models;
  for (const std::string& root : roots) {
    for (const std::string& name : entries(root)) {
      AcousticModel model;
      if (isDirectory(root + "/" + name) && loadModel(root + "/" + name, name, model)) {
        models.push_back(model);
      }
    }
  }
  return models;
}

bool chooseModel(const std::vector<AcousticModel>& models, int language, AcousticModel& chosen) {
  const AcousticModel* found = nullptr;
  if (language == kChinese) {
    found = findFirst(models, isMandarin);
  } else {
    found = findFirst(models, [](const std::string& n) {
      const std::string l = lowered(n);
      return l == "en-us" || l == "en_us";
    });
    if (found == nullptr) {
      found = findFirst(models, [](const std::string& n) { return startsWith(lowered(n), "en"); });
    }
  }
  if (found == nullptr) {
    found = findFirst(models, [](const std::string& n) { return n == kDefaultModel; });
  }
  if (found == nullptr) return false;
  chosen = *found;
  return true;
}
