#pragma once

namespace figure {

class Renderer;

// Everything drawable. Setters mark the artist stale; staleness climbs through the parents to
// the figure, which tells its window to repaint.
class Artist {
  public:
    virtual ~Artist() = default;
    Artist() = default;
    Artist(const Artist&) = delete;
    Artist& operator=(const Artist&) = delete;

    virtual void draw(Renderer& renderer) const = 0;

    bool visible() const { return visible_; }
    void set_visible(bool visible);
    // Higher z-order draws later, above lower ones; equal orders keep their creation order.
    double zorder() const { return zorder_; }
    void set_zorder(double z);

    bool stale() const { return stale_; }
    virtual void set_stale();
    void clear_stale() { stale_ = false; }

    Artist* parent() const { return parent_; }
    void set_parent(Artist* parent) { parent_ = parent; }

  protected:
    explicit Artist(double zorder) : zorder_(zorder) {}

  private:
    Artist* parent_ = nullptr;
    bool visible_ = true;
    bool stale_ = true;
    double zorder_ = 0;
};

}  // namespace figure
