// How a read hands over the labels of label sets: as texts, or as codes
// in their set's order (for factors).
#ifndef TAVIK4R_MODEL_LABELFORM_H
#define TAVIK4R_MODEL_LABELFORM_H

namespace Tavik {

enum class LabelForm { Text, SetCodes };

}  // namespace Tavik

#endif
