#pragma once

// Uniform mapping between model coordinates (the unit disc, y up) and the
// integer pixels of a drawing target (origin top-left, y down). The model
// square -1..1 becomes the largest centred square that fits the target.
class TwoDConverter
{
public:
    void SetupUniformTransform(int width, int height);

    // Float-to-integer conversion truncates towards zero; every layer drawing
    // uses this same rule.
    void ConvertForOutput(float x, float y, int &px, int &py) const;
    void ConvertFromInput(int px, int py, float &x, float &y) const;

    float xbase() const { return xbase_; }
    float ybase() const { return ybase_; }
    float scale() const { return scale_; }

private:
    float xbase_ = 0.0f;
    float ybase_ = 0.0f;
    float scale_ = 0.0f;
};
