#include "minigames/FindTheDifference/FindTheDifferenceData.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(DifferencePicture) {
    type.Value("LeftPicture", DifferencePicture::LeftPicture)
        .Value("RightPicture", DifferencePicture::RightPicture);
}

REGISTER_TYPE(DifferenceObject) {
    type.Field("pictureId", &DifferenceObject::pictureId)
        .Field("anchoredPosition3D", &DifferenceObject::anchoredPosition3D)
        .Field("sizeDelta", &DifferenceObject::sizeDelta)
        .Field("anchorMax", &DifferenceObject::anchorMax)
        .Field("anchorMin", &DifferenceObject::anchorMin);
}

REGISTER_TYPE(FindTheDifferenceLevel) {
    type.Field("picture1", &FindTheDifferenceLevel::picture1)
        .Field("picture2", &FindTheDifferenceLevel::picture2)
        .Field("differences", &FindTheDifferenceLevel::differences);
}

REGISTER_TYPE(FindTheDifferenceData) {
    type.Base<platform::DataAsset>().Field("levels", &FindTheDifferenceData::levels);
}

} // namespace game
