// How a read hands over labels: as texts, or as codes for factors.
#ifndef TAVIK4R_MODEL_LABELFORM_H
#define TAVIK4R_MODEL_LABELFORM_H

namespace Tavik {

enum class LabelForm { Text, SetCodes };

}  // namespace Tavik

#endif
