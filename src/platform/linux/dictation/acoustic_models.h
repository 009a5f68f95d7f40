// The installed pocketsphinx models are the Linux "recognizers". A model is a
// folder under a model root: <root>/<name>/ holding the acoustic model (a
// subfolder with an mdef file), a language model (*.lm.bin, *.lm.DMP, *.lm)
// and a pronunciation dictionary (*.dict, *.dic).
#pragma once

#include <string>
#include <vector>

struct AcousticModel {
  std::string name;  // the folder's name, e.g. "en-us"
  std::string hmm;   // acoustic model folder
  std::string lm;    // language model file
  std::string dict;  // dictionary file
};

// Folders searched by the program, the distribution's own first.
std::vector<std::string> defaultModelRoots();

// The complete models found under the roots, in root order, by name within
// a root. Incomplete folders are skipped.
std::vector<AcousticModel> installedModels(const std::vector<std::string>& roots);

// The model for `language`: 0 prefers a Mandarin model (zh*, cmn*), 1 the US
// English one (en-us, then any en*); with no match the default en-us. False
// when not even that is installed.
bool chooseModel(const std::vector<AcousticModel>& models, int language, AcousticModel& chosen);
